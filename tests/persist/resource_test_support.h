// A game folder, a data folder and a working folder in a temporary directory, with the
// resource layer pointed at them and reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "persist/resource_manager.h"
#include "support/temp_folder.h"

namespace PersistTest {

inline const std::filesystem::path kFixtures = PERSIST_FIXTURES;

template <typename T>
std::string Content(const std::optional<T>& asset) {
  if (!asset) return "<none>";
  return std::string(asset->bytes.begin(), asset->bytes.end());
}

class ResourceTest : public ::testing::Test {
 protected:
  ResourceTest() {
    ResourceManager::Reset();
    temp.MakeFolder("game");
    temp.MakeFolder("data");
    temp.MakeFolder("work");
  }
  ~ResourceTest() override { ResourceManager::Reset(); }

  std::filesystem::path Game() const { return temp / "game"; }
  void WriteGame(std::string_view relative, std::string_view content) const {
    temp.Write("game/" + std::string(relative), content);
  }
  void AddBundle(std::string_view fixture, std::string_view asName) const {
    temp.CopyIn(kFixtures / fixture, "data/AssetBundles/Android/" + std::string(asName));
  }
  void AddStreaming(std::string_view fixture, std::string_view relative) const {
    temp.CopyIn(kFixtures / fixture, "game/StreamingAssets/" + std::string(relative));
  }
  // Points the layer at the folders and builds the tables, as the app does at start-up.
  void Start(std::vector<std::string> arguments = {"advplay"}, std::string external = "",
             bool readExternal = false) const {
    ResourceManager::SetEnvironment({Game(), temp / "data", std::move(arguments), temp / "work"});
    ResourceManager::Initialize(external, readExternal);
  }

  TestSupport::TempFolder temp;
};

}  // namespace PersistTest
