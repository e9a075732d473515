// The game's save store on files: what the interpreter asks of a store, answered by the
// SaveManager in the game's data folder. Reading happens when it is made; writes go to the
// store's background thread and are all on the disk when it is destroyed.
#pragma once

#include <filesystem>

#include "interpreter/game_screen_services.h"
#include "persist/save_manager.h"

namespace App {

class FileSaveStore : public ADV::Manager::ISaveStore {
 public:
  // `dataFolder` is the game's persistent data folder (the saves lie in its SaveData/).
  FileSaveStore(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec);

  GlobalDataItem& GlobalData() override { return *manager_.GlobalData; }
  void SaveGlobalData() override { manager_.SaveGlobalData(); }
  void SaveInstantSaveData(const SaveData* saveData) override { manager_.SaveInstantSaveData(saveData); }
  void ClearInstantSaveData() override { manager_.InstantSaveData.reset(); }
  std::map<int, SaveData>& SaveDatas() override { return manager_.SaveDatas; }
  void SaveFile(int slotNum) override { manager_.SaveFile(manager_.SaveDatas, slotNum); }

  SaveManager& Manager() { return manager_; }

 private:
  SaveManager manager_;
};

}  // namespace App
