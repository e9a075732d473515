#include "commands/end_replay.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ADV::Commands {

void EndReplay::Call(const ScriptCommand& command, Next next, int) {
  ADV::Manager::ADVManager& manager = Manager();
  const std::string label = command.Get("LABEL").value_or("");
  if (!ADV::Manager::ADVManager::SceneReplayMode) {
    GlobalDataItem& global = manager.Services().saveStore->GlobalData();
    auto& scenes = global.AlreadyReadSceneList;
    if (std::find(scenes.begin(), scenes.end(), label) == scenes.end()) scenes.push_back(label);
    manager.Services().saveStore->SaveGlobalData();
    next();
    return;
  }
  if (label == ADV::Manager::ADVManager::SceneReplayLabelName) {
    manager.Services().windowManager->Hide(0.2f, nullptr);
    manager.Exit("", nullptr);
    return;
  }
  // The end of another scene inside the one being replayed: play on, or the replay would
  // stand still at this line for good.
  next();
}

}  // namespace ADV::Commands
