#include "shell/desktop_expansion_downloader.h"

#include <system_error>

#include "engine/core/log.h"

std::optional<std::string> DesktopExpansionDownloader::ExpansionFolder() { return gameFolder_.string(); }

std::optional<std::string> DesktopExpansionDownloader::MainExpansionFile(const std::string& folder) {
  std::error_code error;
  // Opening the listing is the test of readability: a folder without the read or search right
  // fails here, as does one that is not there.
  std::filesystem::directory_iterator listing(folder, error);
  if (error) {
    Engine::Log::Error("the game folder " + folder + " cannot be read: " + error.message());
    return std::nullopt;
  }
  return folder;
}

void DesktopExpansionDownloader::StartDownload() {
  Engine::Log::Warning("the desktop has no game data to download; put the game's files in " + gameFolder_.string());
}
