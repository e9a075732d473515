// `flash`: the film flashes REP + 1 times, INT hundredths of a second apart; the script goes
// on at the last flash. Skipping does not shorten it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Flash : public NamedCommand<1> {
 public:
  Flash() : NamedCommand<1>({"flash"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
