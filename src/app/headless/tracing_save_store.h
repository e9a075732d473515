// A save store that tells a listener about every write it passes on to the real store, so
// that the trace reports saves the same way whichever store the run uses; a write that fails
// is told again with its error, when the real store learns of it.
#pragma once

#include <functional>
#include <string>

#include "interpreter/game_screen_services.h"

namespace App {

class TracingSaveStore : public ADV::Manager::ISaveStore {
 public:
  // `error` is empty for a write asked for, and says why for one that failed.
  using Listener = std::function<void(const std::string& what, int slot, const std::string& error)>;
  TracingSaveStore(ADV::Manager::ISaveStore& store, Listener listener)
      : store_(&store), listener_(std::move(listener)) {
    store_->OnWriteFailed([this](const std::string& what, int slot, const std::string& error) {
      Tell(what, slot, error.empty() ? "not written" : error);
    });
  }
  ~TracingSaveStore() override { store_->OnWriteFailed(nullptr); }
  TracingSaveStore(const TracingSaveStore&) = delete;
  TracingSaveStore& operator=(const TracingSaveStore&) = delete;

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
  // The failure of an immediate write reaches the listener already; it is not told twice.
  Outcome SaveFile(int slotNum) override {
    Outcome outcome = store_->SaveFile(slotNum);
    if (outcome.Ok()) Tell("slot", slotNum);
    return outcome;
  }
  void Poll() override { store_->Poll(); }

  ADV::Manager::ISaveStore& Store() { return *store_; }

 private:
  void Tell(const std::string& what, int slot, const std::string& error = {}) {
    if (listener_) listener_(what, slot, error);
  }

  ADV::Manager::ISaveStore* store_;
  Listener listener_;
};

}  // namespace App
