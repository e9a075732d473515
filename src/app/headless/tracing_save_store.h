// A save store that tells a listener about every write it passes on to the real store, so
// that the trace reports saves the same way whichever store the run uses.
#pragma once

#include <functional>
#include <string>

#include "interpreter/game_screen_services.h"

namespace App {

class TracingSaveStore : public ADV::Manager::ISaveStore {
 public:
  using Listener = std::function<void(const std::string& what, int slot)>;
  TracingSaveStore(ADV::Manager::ISaveStore& store, Listener listener)
      : store_(&store), listener_(std::move(listener)) {}

  GlobalDataItem& GlobalData() override { return store_->GlobalData(); }
  void SaveGlobalData() override {
    store_->SaveGlobalData();
    Tell("global", -1);
  }
  void SaveInstantSaveData(const SaveData* saveData) override {
    store_->SaveInstantSaveData(saveData);
    Tell("instant", -1);
  }
  void ClearInstantSaveData() override { store_->ClearInstantSaveData(); }
  std::map<int, SaveData>& SaveDatas() override { return store_->SaveDatas(); }
  void SaveFile(int slotNum) override {
    store_->SaveFile(slotNum);
    Tell("slot", slotNum);
  }

  ADV::Manager::ISaveStore& Store() { return *store_; }

 private:
  void Tell(const std::string& what, int slot) {
    if (listener_) listener_(what, slot);
  }

  ADV::Manager::ISaveStore* store_;
  Listener listener_;
};

}  // namespace App
