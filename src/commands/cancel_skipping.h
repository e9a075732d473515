// `cancelskipping`: ends the player's skip mode at this line (a rebuild towards a load point
// goes on).
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class CancelSkipping : public NamedCommand<1> {
 public:
  CancelSkipping() : NamedCommand<1>({"cancelskipping"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
