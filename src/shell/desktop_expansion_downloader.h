// The desktop's downloader: the game folder is the expansion data, present exactly when the
// folder can be read. Nothing is ever downloaded or deleted, and the network does not matter.
#pragma once

#include <filesystem>

#include "shell/expansion_downloader.h"

class DesktopExpansionDownloader final : public IExpansionDownloader {
 public:
  explicit DesktopExpansionDownloader(std::filesystem::path gameFolder) : gameFolder_(std::move(gameFolder)) {}

  std::optional<std::string> ExpansionFolder() override;
  // The folder itself when it can be listed.
  std::optional<std::string> MainExpansionFile(const std::string& folder) override;
  void StartDownload() override;
  void DeleteOutdatedExpansionFiles() override {}
  bool IsNetworkReachable() override { return true; }

 private:
  std::filesystem::path gameFolder_;
};
