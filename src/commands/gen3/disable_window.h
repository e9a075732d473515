// `@DisableWindow` and `@DisableWindowEx SPEED:ms`: hide the message window (in 0.2 s, or in
// SPEED milliseconds) and go on when it has gone.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class DisableWindow : public NamedCommand<2> {
 public:
  DisableWindow() : NamedCommand<2>({"@DisableWindow", "@DisableWindowEx"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands::Gen3
