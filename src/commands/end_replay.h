// `endreplay`: the end of a replayable scene. In play it unlocks the scene for the replay
// viewer; in a replay of that scene it closes the game screen.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class EndReplay : public NamedCommand<1> {
 public:
  EndReplay() : NamedCommand<1>({"endreplay"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
