// `gwrk[n] = v`: sets a global work value; it reaches the file with the next global write.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Gwrk : public NamedCommand<1> {
 public:
  Gwrk() : NamedCommand<1>({"gwrk"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
