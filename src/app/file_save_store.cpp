#include "app/file_save_store.h"

#include "engine/core/log.h"

namespace App {

// Damaged files are listed in the log by Initialize; the notice for the player is logged as
// an error too, and stays with the store until a title screen takes it.
FileSaveStore::FileSaveStore(const std::filesystem::path& dataFolder, ADV::Manager::SaveCodec codec,
                             SaveManager::Options options)
    : manager_(dataFolder, std::move(codec), std::move(options)) {
  manager_.Initialize();
  if (const std::string notice = manager_.DamageNotice(); !notice.empty()) Engine::Log::Error(notice);
}

void FileSaveStore::OnWriteFailed(FailureListener listener) {
  if (!listener) {
    manager_.OnWriteFailed(nullptr);
    return;
  }
  manager_.OnWriteFailed([listener = std::move(listener)](const SaveManager::WriteFailure& failure) {
    listener(failure.what, failure.slot, failure.error);
  });
}

}  // namespace App
