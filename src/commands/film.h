// `film`: a colour film over the stage, or its grey or negative look, faded in; `film erase`
// fades it out. The script waits for the fade unless WAIT is not TRUE.
#pragma once

#include "commands/simple_command.h"
#include "engine/core/color.h"

namespace ADV::Commands {

class Film : public NamedCommand<1> {
 public:
  Film() : NamedCommand<1>({"film"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The colour and mode of a film given by its TYPE instead of a colour.
  struct Look {
    Engine::Color color;
    int mode = 0;
  };
  static Look TypedLook(int type);
};

}  // namespace ADV::Commands
