// The downloadable game data as the splash sees it: where the expansion files would lie, whether
// the main one is there, starting the download, clearing old files, and whether the network can
// be reached. A phone has a real downloader behind this; the desktop plays from its game folder.
#pragma once

#include <optional>
#include <string>

class IExpansionDownloader {
 public:
  virtual ~IExpansionDownloader() = default;
  // None when the device's storage cannot be used.
  virtual std::optional<std::string> ExpansionFolder() = 0;
  // The main expansion file in `folder`; none when it is not there.
  virtual std::optional<std::string> MainExpansionFile(const std::string& folder) = 0;
  // The downloader shows its own progress; the app is restarted afterwards.
  virtual void StartDownload() = 0;
  virtual void DeleteOutdatedExpansionFiles() = 0;
  virtual bool IsNetworkReachable() = 0;
};
