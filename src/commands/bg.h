// `bg`: a new background through a capture transition (or erased to black), sprites kept.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Bg : public NamedCommand<1> {
 public:
  Bg() : NamedCommand<1>({"bg"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
