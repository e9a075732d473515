// The sprite pool built from the demo game's own screen layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_config.h"
#include "engine/ui/screen_manager.h"
#include "stage/bustshot_manager.h"
#include "stage/sprite_test_support.h"

namespace ADV::Stage {
namespace {

// A file that cannot be opened gives nullopt, which keeps it apart from an empty file, whose text
// is an empty string. Binary mode hands the bytes over without newline translation.
std::optional<std::string> ReadSample(const std::string& path) {
  std::ifstream in(std::string(ADVPLAY_SAMPLE_GAME) + "/" + path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BustshotLayoutTest, ThePoolIsBuiltInsideTheGameScreensSpriteLayer) {
  // The loop and the textures are declared before the manager, which is built from pointers to
  // them. Locals are destroyed in reverse order, so both outlive it.
  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  Testing::FakeTextures textures;
  Engine::UI::ScreenManager screens(canvas, textures, ReadSample, &loop);
  Engine::UI::Screen* adv = screens.LoadScreen("ADV");
  ASSERT_NE(adv, nullptr);
  StageContext context;
  context.loop = &loop;
  context.textures = &textures;
  std::unique_ptr<BustshotManager> manager = BustshotManager::Create(*adv, context, BustshotResources(&textures));
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->BustshotCount(), 8);
  EXPECT_EQ(manager->SpriteCount(), 8);
  Engine::UI::Node* layer = adv->Find("Stage/Bustshots");
  ASSERT_NE(layer, nullptr);
  // Eight bustshots and eight sprites share the one layer, so 8 + 8 = 16 direct children.
  EXPECT_EQ(layer->ChildCount(), 16);
  // Slots count from 0, so Sprite7 is the last of eight.
  EXPECT_NE(adv->Find("Stage/Bustshots/Sprite7/Image"), nullptr);
}

TEST(BustshotLayoutTest, CountsDefaultWhenTheLayoutGivesNone) {
  const BustshotManager::Configuration defaults = BustshotManager::ReadConfiguration(Engine::UI::ScreenConfig());
  EXPECT_EQ(defaults.bustshotCount, 8);
  EXPECT_EQ(defaults.spriteCount, 8);
  Engine::UI::ScreenConfig given;
  // Counts are set as floating-point numbers and must be whole to be taken: 3.0 reads as 3, while
  // 2.5 is neither rounded nor cut to 2.
  given.Set("bustshots.bustshotCount", 3.0);
  given.Set("bustshots.spriteCount", 2.5);  // not a whole number: the default
  const BustshotManager::Configuration read = BustshotManager::ReadConfiguration(given);
  EXPECT_EQ(read.bustshotCount, 3);
  EXPECT_EQ(read.spriteCount, 8);
}

}  // namespace
}  // namespace ADV::Stage
