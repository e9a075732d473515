// `jump`: goes on after a label of the current script, or to its end when there is none.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Jump : public NamedCommand<1> {
 public:
  Jump() : NamedCommand<1>({"jump"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
