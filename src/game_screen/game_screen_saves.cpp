// Saving and loading from scripted input and the app's lifecycle: what the menu's save and
// load do, and the instant save when the app is closed or sent to the background.
#include "game_screen/game_screen.h"

#include "engine/core/date_time.h"
#include "engine/core/log.h"

namespace ADV::Screens {

using Json = nlohmann::ordered_json;
using ADV::Manager::ADVManager;

std::int64_t GameScreen::Now() const {
  return options_.now ? options_.now() : Engine::DateTime::LocalNowTicks();
}

void GameScreen::SaveToSlot(int slot) {
  if (ADVManager::SceneReplayMode) {
    Engine::Log::Warning("save " + std::to_string(slot) + ": a scene replay is not saved");
    return;
  }
  ADVManager& manager = *manager_;
  const bool withPicture = static_cast<bool>(options_.screenshot);
  // The picture arrives after the frame has been drawn; the slot is written when it is there.
  manager.MakeCurrentSaveData(Now(), [this, slot] {
    if (!ADVManager::CurrentSaveData || !manager_) return;
    manager_->SaveState(*ADVManager::CurrentSaveData, slot);
  }, withPicture);
}

bool GameScreen::LoadFromSlot(int slot) {
  const auto& slots = SaveStore().SaveDatas();
  const auto found = slots.find(slot);
  if (found == slots.end()) {
    Engine::Log::Warning("load " + std::to_string(slot) + ": the slot holds no save");
    return false;
  }
  Trace().Write("load", Json{{"slot", slot}});
  // A copy: the rebuild must not read a slot that a save during it could overwrite.
  const SaveData saved = found->second;
  manager_->LoadState(saved);
  return true;
}

void GameScreen::OnFocusLost() {
  if (Ended()) return;
  manager_->OnApplicationPause(Now());
}

void GameScreen::QuitGame() {
  if (Ended()) return;
  manager_->OnApplicationPause(Now());
  quit_ = true;
  Trace().Write("quit");
}

}  // namespace ADV::Screens
