// `else`, reached at the end of the branch taken: goes on after the matching `endif`.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Else : public NamedCommand<1> {
 public:
  Else() : NamedCommand<1>({"else"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
