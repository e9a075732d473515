#include "commands/scene.h"

#include "commands/background_change.h"
#include "commands/picture_lookahead.h"
#include "commands/stage_parameters.h"
#include "stage/scene_manager.h"

namespace ADV::Commands {

void Scene::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  BackgroundChange::Request request;
  request.kind = BackgroundChange::KindOf(command.subAction, true);
  const std::optional<std::string> file = command.Get("FILE");
  request.file = file.value_or("");
  request.mask = command.Get("MASK");
  request.seconds = StageParameters::PresentationSeconds(command, skip, manager, 500);
  request.changeScene = true;
  if (ADV::Stage::SceneManager* stage = manager.Services().sceneManager) {
    // What the coming lines show is kept (and while skipping decoded ahead), not dropped and
    // decoded again a few lines on.
    stage->ExpectPictures(PictureLookahead::From(manager.Parser(), command.lineNumber - 1), skip > 0);
    stage->ReleaseUnusedAssets();
  }
  BackgroundChange::Start(manager, request, std::move(next));
  BackgroundChange::RememberSeen(manager, file);
  StartScene(command, skip);
}

void Scene::StartScene(const ScriptCommand& command, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  const ADV::Manager::GameScreenServices& services = manager.Services();
  // Not while a saved position is rebuilt: that replay must not overwrite the instant save.
  if (skip != 0 && !ADV::Manager::ADVManager::SceneReplayMode) {
    manager.InstantSaveArmed = true;
    if (services.windowManager != nullptr) services.windowManager->ArmInstantSave();
  }
  if (services.windowManager != nullptr) services.windowManager->EndContinuedText();
  // Without this the next message would take over the shown name and could be appended to the old
  // log entry.
  manager.continueTextStartLine.reset();
  if (services.saveStore != nullptr) services.saveStore->SaveGlobalData();
  manager.PrevSceneLineNumber = command.lineNumber;
  // A rebuild keeps the list, because Select is still reading its answers from it.
  if (skip != 0) manager.Choices.clear();
}

}  // namespace ADV::Commands
