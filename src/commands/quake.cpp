/*
 * Reads the strength and direction of a shake and hands them to the background controller together
 * with next. Without a stage there is nothing to shake, so Start continues at once.
 */
#include "commands/quake.h"

#include <cmath>

#include "commands/stage_parameters.h"
#include "stage/scene_manager.h"

namespace ADV::Commands {

namespace {
// A shake moves by level / 5 units; beyond this it throws the stage off the screen.
constexpr int kMaxLevel = 1000;
}  // namespace

void Quake::Start(ADV::Manager::ADVManager& manager, const ScriptCommand& command, float seconds, Next next) {
  ADV::Stage::SceneManager* stage = manager.Services().sceneManager;
  if (stage == nullptr) {
    next();
    return;
  }
  const int level = StageParameters::Integer(command, "LEVEL", 10, -kMaxLevel, kMaxLevel);
  const int vector = StageParameters::Integer(command, "VECTOR", 0);
  stage->backgroundController().Quake(level, vector, seconds, seconds < 0, std::move(next));
}

void Quake::Call(const ScriptCommand& command, Next next, int) {
  float seconds = command.GetTime(500);
  // NaN or infinity must not become the length of a shake. Negative values are finite and pass
  // through, which keeps the endless case working.
  if (!std::isfinite(seconds)) seconds = 0.5f;
  Start(Manager(), command, seconds * 0.1f, std::move(next));
}

}  // namespace ADV::Commands
