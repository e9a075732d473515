// The demo game's layout carries every node the stage is built from, with the pictures the
// code needs, none of them catching taps; and the stage still builds on a layout without them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_manager.h"
#include "stage/scene_manager.h"
#include "stage_fakes.h"

namespace ADV::Stage {
namespace {

// Builds a SceneManager on the demo's own ADV screen and on a bare Stage node. ReadSample feeds
// the screen manager from the game folder and gives nullopt for a file that does not open. In both
// tests the log capture has to exist before the scene, because missing nodes are reported while
// the scene is being built.
std::optional<std::string> ReadSample(const std::string& path) {
  std::ifstream file(std::string(ADVPLAY_SOURCE_DIR "/game/") + path);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SceneLayout, TheDemoLayoutHasEveryStageNode) {
  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  Testing::PictureTable pictures;
  Engine::UI::ScreenManager screens(canvas, pictures, ReadSample);
  Engine::UI::Screen* adv = screens.LoadScreen("ADV");
  ASSERT_NE(adv, nullptr);
  StageContext context;
  // The loop is all this context offers; building the scene has to manage without a renderer,
  // textures or a capture.
  context.loop = &loop;
  Engine::Log::Capture log;
  SceneManager scene(*adv, context);
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("stage"), std::string::npos) << line;
  Engine::UI::Node* stage = adv->Find("Stage");
  ASSERT_NE(stage, nullptr);
  const char* order[] = {"Background", "Quake", "Bustshots", "Film", "Transition"};
  for (int i = 0; i < 5; ++i) {
    // Ends the test before GetChild is asked for a child that is not there.
    ASSERT_LT(i, stage->ChildCount());
    EXPECT_EQ(stage->GetChild(i)->Name(), order[i]);  // drawn in this order, the overlay on top
    for (int c = 0; c < stage->GetChild(i)->ComponentCount(); ++c) {
      // Components that are not graphics come out of the cast as null and are passed over, so a
      // node without a picture is fine.
      auto* graphic = dynamic_cast<Engine::UI::Graphic*>(&stage->GetChild(i)->GetComponentAt(c));
      if (graphic != nullptr) EXPECT_FALSE(graphic->RaycastTarget()) << order[i];
    }
  }
  EXPECT_EQ(&scene.BustshotsNode(), stage->Find("Bustshots"));
  EXPECT_NE(stage->Find("Background")->GetComponent<Engine::UI::RawImage>(), nullptr);
}

TEST(SceneLayout, MissingNodesAreMadeAndLogged) {
  Engine::FrameLoop loop;
  Engine::UI::Node root("ADV");
  Engine::UI::Node& stage = root.CreateChild("Stage");
  StageContext context;
  context.loop = &loop;
  Engine::Log::Capture log;
  SceneManager scene(stage, context);
  EXPECT_TRUE(log.Contains("Background"));
  EXPECT_TRUE(log.Contains("Transition"));
  int done = 0;
  scene.backgroundController().Show("#FFFFFF", std::nullopt, 0, [&] { ++done; }, true);
  // The callback has to come exactly once within two frames, even with no renderer or capture in
  // the context.
  Testing::DrawnFrames(loop, 2);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace ADV::Stage
