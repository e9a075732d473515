// `@WhiteoutBySA`: white added to the stage over TIME (none while skipping); the script waits.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class WhiteoutBySA : public NamedCommand<1> {
 public:
  WhiteoutBySA() : NamedCommand<1>({"@WhiteoutBySA"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands::Gen3
