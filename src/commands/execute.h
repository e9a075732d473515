// `execute`: starts the sprite changes that asynchronous sprite commands prepared and
// waits until all of them have finished.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Execute : public NamedCommand<1> {
 public:
  Execute() : NamedCommand<1>({"execute"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
