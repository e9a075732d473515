/*
 * Builds a background request from the line and lets BackgroundChange::Start carry it out and
 * continue the script.
 */
#include "commands/bg.h"

#include "commands/background_change.h"
#include "commands/picture_lookahead.h"
#include "commands/stage_parameters.h"
#include "stage/scene_manager.h"

namespace ADV::Commands {

void Bg::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  BackgroundChange::Request request;
  request.kind = BackgroundChange::KindOf(command.subAction, false);
  const std::optional<std::string> file = command.Get("FILE");
  request.file = file.value_or("");
  request.mask = command.Get("MASK");
  request.seconds = StageParameters::PresentationSeconds(command, skip, manager, 500);
  ADV::Stage::SceneManager* stage = manager.Services().sceneManager;
  if (stage != nullptr && skip > 0) {
    // Only a skip above 0 announces coming pictures, though Bustshot drops its durations at 0
    // already.
    stage->ExpectPictures(PictureLookahead::From(manager.Parser(), command.lineNumber - 1), true);
  }
  BackgroundChange::Start(manager, request, std::move(next));
  // Takes the optional, not request.file, so a line without FILE adds no empty name.
  BackgroundChange::RememberSeen(manager, file);
}

}  // namespace ADV::Commands
