// `pause`: waits for a tap, also in skip mode; a rebuild towards a load point passes it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Pause : public NamedCommand<1> {
 public:
  Pause() : NamedCommand<1>({"pause"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

 private:
  Engine::Rx::Subscription waiting_;
};

}  // namespace ADV::Commands
