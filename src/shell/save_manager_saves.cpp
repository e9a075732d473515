/*
 * Passes the shell's save requests on to the store, giving the instant save as a pointer that is
 * null when there is none, and set-aside files as bare names.
 */
#include "shell/save_manager_saves.h"

const SaveData* SaveManagerSaves::InstantSaveData() const {
  return store_.InstantSaveData ? &*store_.InstantSaveData : nullptr;
}

GlobalDataItem& SaveManagerSaves::GlobalData() {
  // Created on first use, so the returned reference has a record behind it.
  if (!store_.GlobalData) store_.IntializeGlobalDataWhenNull();
  return *store_.GlobalData;
}

void SaveManagerSaves::SaveGlobalData() { store_.SaveGlobalData(); }

std::vector<std::string> SaveManagerSaves::SetAsideFiles() const {
  std::vector<std::string> names;
  for (const auto& path : store_.SetAsideFiles()) names.push_back(path.filename().string());
  return names;
}
