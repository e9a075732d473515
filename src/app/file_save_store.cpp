#include "app/file_save_store.h"

namespace App {

// Damaged files are reported in the log once, by Initialize; the notice for the player stays
// with the store until a title screen takes it.
FileSaveStore::FileSaveStore(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec)
    : manager_(dataFolder, std::move(codec), SaveManager::Options{.backgroundWrites = true}) {
  manager_.Initialize();
}

}  // namespace App
