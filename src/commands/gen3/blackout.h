// `@Blackout`: a black film fades in over TIME (none while skipping); the script waits for it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class Blackout : public NamedCommand<1> {
 public:
  Blackout() : NamedCommand<1>({"@Blackout"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands::Gen3
