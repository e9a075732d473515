// The shell's view of the real save store.
#pragma once

#include "persist/save_manager.h"
#include "shell/shell_saves.h"

class SaveManagerSaves final : public IShellSaves {
 public:
  // The store must be initialised and outlive this view.
  explicit SaveManagerSaves(SaveManager& store) : store_(store) {}

  const SaveData* InstantSaveData() const override;
  GlobalDataItem& GlobalData() override;
  void SaveGlobalData() override;
  std::vector<std::string> SetAsideFiles() const override;

 private:
  SaveManager& store_;
};
