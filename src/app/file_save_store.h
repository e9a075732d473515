// The game's save store on files: what the interpreter asks of a store, answered by the
// SaveManager in the game's data folder. Reading happens when it is made; writes go to the
// store's background thread and are all on the disk when it is destroyed. Until the shell's
// dialogs tell the player, the log says what went wrong: damaged files at start, failed writes.
#pragma once

#include <filesystem>

#include "interpreter/game_screen_services.h"
#include "persist/save_manager.h"

namespace App {

class FileSaveStore : public ADV::Manager::ISaveStore {
 public:
  // `dataFolder` is the game's persistent data folder (the saves lie in its SaveData/).
  FileSaveStore(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec,
                SaveManager::Options options = {.backgroundWrites = true});

  GlobalDataItem& GlobalData() override { return *manager_.GlobalData; }
  void SaveGlobalData() override { manager_.SaveGlobalData(); }
  void SaveInstantSaveData(const SaveData* saveData) override { manager_.SaveInstantSaveData(saveData); }
  void ClearInstantSaveData() override { manager_.InstantSaveData.reset(); }
  std::map<int, SaveData>& SaveDatas() override { return manager_.SaveDatas; }
  Outcome SaveFile(int slotNum) override { return {manager_.SaveFile(manager_.SaveDatas, slotNum).error}; }
  void OnWriteFailed(FailureListener listener) override;
  void Poll() override { manager_.Poll(); }

  SaveManager& Manager() { return manager_; }

 private:
  SaveManager manager_;
};

}  // namespace App
