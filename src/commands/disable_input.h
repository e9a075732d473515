// `disableinput`: taps on the game screen are ignored until `enableinput`.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class DisableInput : public NamedCommand<1> {
 public:
  DisableInput() : NamedCommand<1>({"disableinput"}) {}
  void Call(const ScriptCommand&, Next next, int) override {
    Manager().Services().clickObserver->SetEnabled(false);
    next();
  }
};

}  // namespace ADV::Commands
