/*
 * Picks a colour and mode from the line and gives them to the stage's film controller with a fade
 * time. A readable RGB wins and is paired with MODE; otherwise a type number selects a ready-made
 * look.
 */
#include "commands/film.h"

#include "commands/stage_parameters.h"
#include "engine/core/html_color.h"
#include "engine/core/number_text.h"
#include "stage/scene_manager.h"

namespace ADV::Commands {

namespace {

using FilmMode = ADV::Stage::FilmController::FilmMode;

FilmMode ModeOf(int mode) {
  // A mode outside the four leaves the film's strength doing nothing: the plain film instead.
  return mode >= 0 && mode <= 3 ? static_cast<FilmMode>(mode) : FilmMode::Normal;
}

}  // namespace

// Type 0 is opaque black; types 2, 3 and 4 are white with modes 1, 2 and 3. Type 1 and unknown
// numbers give white in mode 0.
Film::Look Film::TypedLook(int type) {
  switch (type) {
    case 0: return {{0, 0, 0, 1}, 0};
    case 2: return {{1, 1, 1, 1}, 1};
    case 3: return {{1, 1, 1, 1}, 2};
    case 4: return {{1, 1, 1, 1}, 3};
    default: return {{1, 1, 1, 1}, 0};
  }
}

void Film::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  ADV::Stage::SceneManager* stage = manager.Services().sceneManager;
  if (stage == nullptr || command.subAction == "wait") {
    next();
    return;
  }
  ADV::Stage::FilmController& film = stage->filmController();
  // Any skip value from 0 up makes the fade immediate.
  const float seconds = skip < 0 ? StageParameters::Seconds(command, "TIME", 500) : 0.0f;
  if (command.subAction == "erase") {
    film.Erase(seconds, std::move(next));
    return;
  }
  Look look;
  if (const auto parsed = Engine::HtmlColor::Parse(command.Get("RGB", ""))) {
    look = {*parsed, StageParameters::Integer(command, "MODE", 0)};
  } else {
    // `film 3` therefore means type 3, unless TYPE says otherwise; a sub-action that is no number
    // counts as 0.
    const int fromSubAction = Engine::NumberText::ParseInt32(command.subAction).value_or(0);
    look = TypedLook(StageParameters::Integer(command, "TYPE", fromSubAction));
  }
  const std::string wait = command.Get("WAIT", "TRUE");
  if (wait == "TRUE" || wait == "true") {
    film.SetFilm(look.color, seconds, ModeOf(look.mode), std::move(next));
    return;
  }
  // With an empty callback the fade runs on beside the script.
  film.SetFilm(look.color, seconds, ModeOf(look.mode), {});
  next();
}

}  // namespace ADV::Commands
