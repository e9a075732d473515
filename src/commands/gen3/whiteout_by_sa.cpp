/*
 * Adds full white to the stage through the film controller, which receives `next` and so decides
 * when the script goes on; without a scene manager it goes on at once.
 */
#include "commands/gen3/whiteout_by_sa.h"

#include "commands/stage_parameters.h"
#include "stage/scene_manager.h"

namespace ADV::Commands::Gen3 {

void WhiteoutBySA::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::SceneManager* stage = Manager().Services().sceneManager;
  if (stage == nullptr) {
    next();
    return;
  }
  const float seconds = skip < 0 ? ADV::Commands::StageParameters::Seconds(command, "TIME", 500) : 0.0f;
  stage->filmController().SetFilm({1, 1, 1, 1}, seconds, ADV::Stage::FilmController::FilmMode::Add, std::move(next));
}

}  // namespace ADV::Commands::Gen3
