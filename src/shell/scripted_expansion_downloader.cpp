/*
 * Answers the splash's questions about the game data from one chosen case: Absent and NoNetwork
 * report a folder without a main file, while NoStorage reports no folder at all.
 */
#include "shell/scripted_expansion_downloader.h"

std::optional<ScriptedExpansionDownloader::Case> ScriptedExpansionDownloader::CaseNamed(std::string_view name) {
  if (name == "present") return Case::Present;
  if (name == "absent") return Case::Absent;
  if (name == "no storage") return Case::NoStorage;
  if (name == "no network") return Case::NoNetwork;
  return std::nullopt;
}

std::optional<std::string> ScriptedExpansionDownloader::ExpansionFolder() {
  if (case_ == Case::NoStorage) return std::nullopt;
  return std::string("expansion");
}

std::optional<std::string> ScriptedExpansionDownloader::MainExpansionFile(const std::string& folder) {
  if (case_ != Case::Present) return std::nullopt;
  return folder + "/main.obb";
}
