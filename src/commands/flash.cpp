/*
 * Reads count, interval, colour and mode from the line and leaves the flashing to the film
 * controller, which also receives `next`.
 */
#include "commands/flash.h"

#include <cmath>

#include "commands/stage_parameters.h"
#include "engine/core/html_color.h"
#include "stage/scene_manager.h"

namespace ADV::Commands {

namespace {
// Beyond this many repeats a flash would hold the script for minutes.
constexpr int kMaxRepeats = 100;
// 1000 hundredths are 10 seconds between flashes.
constexpr int kMaxIntervalHundredths = 1000;
}  // namespace

void Flash::Call(const ScriptCommand& command, Next next, int) {
  ADV::Stage::SceneManager* stage = Manager().Services().sceneManager;
  if (stage == nullptr) {
    next();
    return;
  }
  const int repeats = StageParameters::Integer(command, "REP", 1, 0, kMaxRepeats);
  // INT=25 becomes 0.25 s in the call below.
  const int hundredths = StageParameters::Integer(command, "INT", 10, 0, kMaxIntervalHundredths);
  // An unreadable colour falls back to opaque white.
  const Engine::Color color = Engine::HtmlColor::Parse(command.Get("RGB", "#FFFFFF")).value_or(Engine::Color{1, 1, 1, 1});
  // The bounds 0 to 3 keep the cast below within the film modes.
  const int mode = StageParameters::Integer(command, "MODE", 0, 0, 3);
  stage->filmController().Flash(repeats, static_cast<float>(hundredths) / 100.0f, color,
                                static_cast<ADV::Stage::FilmController::FilmMode>(mode), std::move(next));
}

}  // namespace ADV::Commands
