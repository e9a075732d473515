// `title`: names the scenario being played; saves carry it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Title : public NamedCommand<1> {
 public:
  Title() : NamedCommand<1>({"title"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
