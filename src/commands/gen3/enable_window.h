// `@EnableWindow`: shows the message window.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

// Shows the message window and lets the script go on at once: `Show` is given no `next`, so
// nothing waits for it, unlike the hiding command.
class EnableWindow : public NamedCommand<1> {
 public:
  EnableWindow() : NamedCommand<1>({"@EnableWindow"}) {}
  void Call(const ScriptCommand&, Next next, int) override {
    Manager().Services().windowManager->Show();
    next();
  }
};

}  // namespace ADV::Commands::Gen3
