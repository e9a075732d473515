// `lwrk[n] = formula`: sets a local work value from an integer formula over the variables.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Lwrk : public NamedCommand<1> {
 public:
  Lwrk() : NamedCommand<1>({"lwrk"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
