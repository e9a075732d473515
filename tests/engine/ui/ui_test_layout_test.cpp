// The screen tests/engine/ui/layouts/UiTest.json, which the renderer's screenshot test draws:
// it must load without a single complaint and show each element in the state it is meant to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "fake_textures.h"

namespace Engine::UI {
namespace {

class UiTestLayout : public ::testing::Test {
 protected:
  UiTestLayout() {
    screen = manager.LoadScreen("UiTest");
    canvas.Update(1.0 / 60);
    canvas.Render(list);
  }

  // The stage box of the first quad drawn by the node at `path`.
  Render::RectF DrawnBox(std::string_view path) {
    const NodeDrawState& state = screen->Find(path)->DrawState();
    EXPECT_GT(state.quadCount, 0u) << path;
    return DrawContext::Bounds(list.Quads()[state.quadBegin]);
  }

  Log::Capture log;
  Canvas canvas;
  Testing::FakeTextures textures;
  ScreenManager manager{canvas, textures, [](const std::string& path) -> std::optional<std::string> {
                          std::ifstream file(std::string(ADVPLAY_SOURCE_DIR "/tests/engine/ui/") + path);
                          if (!file) return std::nullopt;
                          std::stringstream text;
                          text << file.rdbuf();
                          return text.str();
                        }};
  Screen* screen = nullptr;
  Render::DrawList list;
};

TEST_F(UiTestLayout, LoadsWithoutComplaintsApartFromItsPicture) {
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Errors().empty());
  // The only message: the fake provider does not have the frame picture, the real one does.
  for (const std::string& line : log.Lines()) {
    const bool expected = line.find("ui_test_frame") != std::string::npos || line.find("no controller") != std::string::npos;
    EXPECT_TRUE(expected) << line;
  }
  EXPECT_GT(list.Quads().size(), 150u);
  EXPECT_TRUE(list.FullDamage());
}

TEST_F(UiTestLayout, EachElementShowsItsState) {
  EXPECT_FLOAT_EQ(screen->Find<CanvasGroup>("Left/Group")->Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(list.Quads()[screen->Find("Left/Group/Panel")->DrawState().quadBegin].color.a, 0.5f);
  EXPECT_EQ(screen->Find<Button>("Right/Off")->CurrentState(), Selectable::State::Disabled);
  EXPECT_EQ(screen->Find<Image>("Right/Off")->Tint(), screen->Find<Button>("Right/Off")->Colors().disabled);
  EXPECT_FLOAT_EQ(screen->Find<Slider>("Right/Slider")->Value(), 0.65f);
  EXPECT_TRUE(screen->Find<Toggle>("Right/Options/OptionA")->IsOn());
  EXPECT_FALSE(screen->Find<Toggle>("Right/Options/OptionB")->IsOn());
  EXPECT_EQ(screen->Find("Right/Options/OptionB/Box/Check")->DrawState().quadCount, 0u);

  // The list is scrolled by 150 from the viewport's top edge (y 400); rows are 60 apart, 4 in.
  EXPECT_TRUE(screen->Find<ScrollView>("Right/List") != nullptr);
  EXPECT_NEAR(DrawnBox("Right/List/Content/Row3").y, 400 - 150 + 3 * 60 + 4, 0.01);
  // Rows 0 and 1 are wholly above the viewport, row 2 is cut by its top edge.
  EXPECT_EQ(screen->Find("Right/List/Content/Row0")->DrawState().quadCount, 0u);
  EXPECT_EQ(screen->Find("Right/List/Content/Row1")->DrawState().quadCount, 0u);
  const Render::Quad& row2 = list.Quads()[screen->Find("Right/List/Content/Row2")->DrawState().quadBegin];
  ASSERT_TRUE(row2.clip.has_value());
  EXPECT_NEAR(DrawContext::Bounds(row2).y, 400, 0.01);
}

TEST_F(UiTestLayout, PressingTheButtonDarkensIt) {
  const Color before = list.Quads()[screen->Find("Right/Ok")->DrawState().quadBegin].color;
  canvas.PointerDown(0, {750, 180});
  canvas.Render(list);
  const Color pressed = list.Quads()[screen->Find("Right/Ok")->DrawState().quadBegin].color;
  EXPECT_LT(pressed.r, before.r);
  ASSERT_TRUE(list.DamageRegion().has_value());
  EXPECT_NEAR(list.DamageRegion()->width, 160, 0.01);  // the button, nothing else
}

}  // namespace
}  // namespace Engine::UI
