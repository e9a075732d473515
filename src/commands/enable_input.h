// `enableinput`: taps on the game screen count again.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class EnableInput : public NamedCommand<1> {
 public:
  EnableInput() : NamedCommand<1>({"enableinput"}) {}
  void Call(const ScriptCommand&, Next next, int) override {
    Manager().Services().clickObserver->SetEnabled(true);
    next();
  }
};

}  // namespace ADV::Commands
