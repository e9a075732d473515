// `call`: runs another script (from a label, when one is given) and comes back after it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class CallScript : public NamedCommand<1> {
 public:
  CallScript() : NamedCommand<1>({"call"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
