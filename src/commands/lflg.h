// `lflg[n] = v`: sets a local flag; local flags travel with the save data.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Lflg : public NamedCommand<1> {
 public:
  Lflg() : NamedCommand<1>({"lflg"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
