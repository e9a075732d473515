/*
 * Covers the stage with opaque black and hands `next` to the film controller, which decides when
 * the script goes on; without a scene manager the script goes on at once.
 */
#include "commands/gen3/blackout.h"

#include "commands/stage_parameters.h"
#include "stage/scene_manager.h"

namespace ADV::Commands::Gen3 {

void Blackout::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::SceneManager* stage = Manager().Services().sceneManager;
  if (stage == nullptr) {
    next();
    return;
  }
  // A negative `skip` is normal play; any other value cuts the time to zero.
  const float seconds = skip < 0 ? ADV::Commands::StageParameters::Seconds(command, "TIME", 500) : 0.0f;
  stage->filmController().SetFilm({0, 0, 0, 1}, seconds, ADV::Stage::FilmController::FilmMode::Normal, std::move(next));
}

}  // namespace ADV::Commands::Gen3
