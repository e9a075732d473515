// `bgm`: plays, stops or fades out the music of a channel. A position being rebuilt plays no
// music: the saved state brings it back at the load point instead.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Bgm : public NamedCommand<1> {
 public:
  Bgm() : NamedCommand<1>({"bgm"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // While the player skips, a fade-out takes a quarter of its time.
  static constexpr float kSkipFadeFactor = 0.25f;
};

}  // namespace ADV::Commands
