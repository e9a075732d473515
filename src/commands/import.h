// `!import`: opens an asset archive for the current script, under its own name or an alias.
// Imports belong to the script: a called script starts without them.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Extra {

using ADV::Commands::NamedCommand;
using ADV::Commands::NoEffectCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class Import : public NamedCommand<1> {
 public:
  Import() : NamedCommand<1>({"!import"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands::Extra
