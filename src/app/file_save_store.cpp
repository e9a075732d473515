#include "app/file_save_store.h"

#include "engine/core/log.h"

namespace App {

FileSaveStore::FileSaveStore(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec)
    : manager_(dataFolder, std::move(codec), SaveManager::Options{.backgroundWrites = true}) {
  manager_.Initialize();
  // Until a title screen shows it, the player learns of damaged save files from the log.
  if (const std::string notice = manager_.TakeDamageNotice(); !notice.empty()) Engine::Log::Warning(notice);
}

}  // namespace App
