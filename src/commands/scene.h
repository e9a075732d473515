// `scene`: a new background and a new scene. The sprites go under the transition, unused
// pictures are released, and the scene's bookkeeping starts again: the restart line of a
// save, the choices made, the continued text, the instant save at the next line.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Scene : public NamedCommand<1> {
 public:
  Scene() : NamedCommand<1>({"scene"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

 private:
  void StartScene(const ScriptCommand& command, int skip);
};

}  // namespace ADV::Commands
