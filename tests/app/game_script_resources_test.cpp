// The script the game starts with is read once: the start-up's preload is what the game's first
// look-up of it gets, and a preload the game does not take is dropped, not kept for the run.
#include "app/game_script_resources.h"

#include <gtest/gtest.h>

#include <string>

#include "persist/resource_manager.h"
#include "support/temp_folder.h"

namespace {

class GameScriptResourcesTest : public ::testing::Test {
 protected:
  GameScriptResourcesTest() {
    ResourceManager::Reset();
    temp_.Write("game/FileList.json",
                "{\"main\": [\"Resources\", \"scripts/main\"], \"other\": [\"Resources\", \"scripts/other\"]}\n");
    WriteScript("main", "main as preloaded");
    WriteScript("other", "other as preloaded");
    temp_.MakeFolder("data");
    temp_.MakeFolder("work");
    ResourceManager::SetEnvironment({temp_ / "game", temp_ / "data", {"advplay"}, temp_ / "work"});
    ResourceManager::Initialize("", false);
  }
  ~GameScriptResourcesTest() override { ResourceManager::Reset(); }
  void WriteScript(const std::string& name, const std::string& text) const {
    temp_.Write("game/scripts/" + name + ".txt", text);
  }
  std::string TextOf(const std::string& name) {
    const auto script = resources_.LoadScriptText(name);
    return script ? script->text : "<none>";
  }

  TestSupport::TempFolder temp_;
  App::GameScriptResources resources_;
};

TEST_F(GameScriptResourcesTest, TheFirstLookUpOfThePreloadedScriptTakesItsText) {
  ASSERT_TRUE(resources_.Preload("main"));
  WriteScript("main", "main as changed");  // a second read would see this
  EXPECT_EQ(TextOf("main"), "main as preloaded");
  EXPECT_EQ(TextOf("main"), "main as changed");
}

TEST_F(GameScriptResourcesTest, APreloadNotTakenFirstIsDropped) {
  ASSERT_TRUE(resources_.Preload("main"));
  WriteScript("main", "main as changed");
  EXPECT_EQ(TextOf("other"), "other as preloaded");
  EXPECT_EQ(TextOf("main"), "main as changed");
}

TEST_F(GameScriptResourcesTest, AMissingScriptFailsThePreload) {
  EXPECT_FALSE(resources_.Preload("nowhere"));
  EXPECT_EQ(TextOf("main"), "main as preloaded");
}

}  // namespace
