/*
 * Starts a shake through Quake::Start with its own duration, or ends the running one for `stop`. A
 * stop continues at once, even without a stage.
 */
#include "commands/quake_ex.h"

#include <cmath>

#include "commands/quake.h"
#include "stage/scene_manager.h"

namespace ADV::Commands {

void QuakeEx::Call(const ScriptCommand& command, Next next, int) {
  if (command.subAction == "stop") {
    if (ADV::Stage::SceneManager* stage = Manager().Services().sceneManager) stage->backgroundController().QuakeStop();
    next();
    return;
  }
  float seconds = command.GetTime(500);
  if (!std::isfinite(seconds)) seconds = 0.5f;
  Quake::Start(Manager(), command, seconds, std::move(next));
}

}  // namespace ADV::Commands
