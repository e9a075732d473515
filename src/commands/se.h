// `se`: plays, stops or fades out a sound effect. A position being rebuilt plays none; `wait`
// does not wait for the sound.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Manager {
class SoundController;
}

namespace ADV::Commands {

class SE : public NamedCommand<1> {
 public:
  SE() : NamedCommand<1>({"se"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The verbs `se` and `streamse` share; false when `command` has none of them.
  static bool CallShared(ADV::Manager::SoundController* channel, const ScriptCommand& command, Next& next,
                         int skip);
};

}  // namespace ADV::Commands
