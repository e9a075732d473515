// A save store held in memory: what a headless run and the tests use until saves are
// written to files. It tells a listener about every write it was asked for.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "interpreter/game_screen_services.h"

namespace App {

class MemorySaveStore : public ADV::Manager::ISaveStore {
 public:
  using Listener = std::function<void(const std::string& what, int slot)>;
  explicit MemorySaveStore(Listener listener = nullptr) : listener_(std::move(listener)) {}

  GlobalDataItem& GlobalData() override { return global_; }
  void SaveGlobalData() override { Tell("global", -1); }
  void SaveInstantSaveData(const SaveData* saveData) override;
  void ClearInstantSaveData() override { instant_.reset(); }
  std::map<int, SaveData>& SaveDatas() override { return slots_; }
  Outcome SaveFile(int slotNum) override {
    Tell("slot", slotNum);
    return {};
  }

  const std::optional<SaveData>& InstantSaveData() const { return instant_; }
  int GlobalWrites() const { return globalWrites_; }

 private:
  void Tell(const std::string& what, int slot);

  Listener listener_;
  GlobalDataItem global_;
  std::map<int, SaveData> slots_;
  std::optional<SaveData> instant_;
  int globalWrites_ = 0;
};

}  // namespace App
