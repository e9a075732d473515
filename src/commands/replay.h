// `replay`: marks the start of a replayable scene. The reader's replay search finds the
// mark, so the interpreter never registers this handler and passes over such lines.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Replay : public NoEffectCommand {
 public:
  Replay() : NoEffectCommand("replay") {}
};

}  // namespace ADV::Commands
