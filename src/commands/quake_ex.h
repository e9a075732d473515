// `quakeex`: as `quake`, with TIME as given; `quakeex stop` ends an endless shake.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class QuakeEx : public NamedCommand<1> {
 public:
  QuakeEx() : NamedCommand<1>({"quakeex"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
