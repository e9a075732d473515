/*
 * Keeps the instant save as a copy without its screenshot, and counts and reports writes.
 */
#include "app/headless/memory_save_store.h"

namespace App {

void MemorySaveStore::SaveInstantSaveData(const SaveData* saveData) {
  if (saveData) {
    SaveData copy = *saveData;
    copy.ScreenShot.clear();
    instant_ = std::move(copy);
  } else {
    // Null still stores a save, an empty one, whereas ClearInstantSaveData leaves none at all.
    instant_ = SaveData{};
  }
  Tell("instant", -1);
}

void MemorySaveStore::Tell(const std::string& what, int slot) {
  if (what == "global") ++globalWrites_;
  if (listener_) listener_(what, slot);
}

}  // namespace App
