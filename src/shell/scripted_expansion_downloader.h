// A downloader that reports what a run asks of it, so that every branch of the splash can be
// played without a device: the data present, absent, absent without storage, or absent without
// network. It counts what the splash asked it to do.
#pragma once

#include <optional>
#include <string_view>

#include "shell/expansion_downloader.h"

class ScriptedExpansionDownloader final : public IExpansionDownloader {
 public:
  enum class Case { Present, Absent, NoStorage, NoNetwork };

  explicit ScriptedExpansionDownloader(Case reported) : case_(reported) {}
  // "present", "absent", "no storage", "no network"; none for any other name.
  static std::optional<Case> CaseNamed(std::string_view name);

  std::optional<std::string> ExpansionFolder() override;
  std::optional<std::string> MainExpansionFile(const std::string& folder) override;
  void StartDownload() override { ++downloadsStarted; }
  void DeleteOutdatedExpansionFiles() override { ++deletions; }
  bool IsNetworkReachable() override { return case_ != Case::NoNetwork; }

  // What a later check finds (the player connected, the data arrived).
  void Report(Case reported) { case_ = reported; }

  int downloadsStarted = 0;
  int deletions = 0;

 private:
  Case case_;
};
