// `wait`: waits for a time, for a tap, or for whichever comes first.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Wait : public NamedCommand<1> {
 public:
  Wait() : NamedCommand<1>({"wait"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

 private:
  Engine::Rx::Subscription waiting_;
};

}  // namespace ADV::Commands
