// The stage drawn straight into a window whose back buffer keeps its pixels: the window shows
// it the right way up and letterboxed, a damaged region is redrawn there alone and named to
// the platform in window pixels, captures and read-backs see the stage as a texture would
// hold it, and the stage moves back into a texture when the back buffer stops being kept.
// Each case makes its own headless window; its surface keeps its pixels as a window's would.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "gl_test_support.h"

namespace {

using namespace TestSupport;
using Engine::Render::RectI;

struct WindowCase {
  const char* name;
  int width;
  int height;
  RectI stage;  // where the stage lies in the window, pixels, origin top left
};

class GlStageInWindow : public GlTest, public testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    const WindowCase& c = GetParam();
    Open(c.width, c.height);
    if (IsSkipped()) return;
    Renderer().DrawStageInWindow(true);
    if (!Renderer().StageInWindow()) GTEST_SKIP() << "this context's window is multisampled";
  }

  // Red, a green square at the stage's top left corner, a blue box low on the left: a picture
  // turned upside down or shifted shows at once.
  static DrawList Scene(Color boxColor) {
    DrawList list;
    list.Add(RectQuad({0, 0, 1280, 720}, kRed));
    list.Add(RectQuad({0, 0, 64, 64}, kGreen));
    list.Add(RectQuad({100, 500, 200, 100}, boxColor));
    return list;
  }

  // Window pixel at stage pixel (x, y) of a stage drawn at the case's scale.
  Rgba WindowAt(const std::vector<std::uint8_t>& window, int x, int y) const {
    const WindowCase& c = GetParam();
    return PixelAt(window, c.width, c.stage.x + x * c.stage.width / 1280, c.stage.y + y * c.stage.height / 720);
  }

  RectI WholeWindow() const { return RectI{0, 0, GetParam().width, GetParam().height}; }
};

// Paints the whole back buffer white, where only the stage's first draw should go.
void PaintWindowWhite() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

TEST_P(GlStageInWindow, FirstFrameFillsTheWindowWithTheStageAndBars) {
  const WindowCase& c = GetParam();
  PaintWindowWhite();
  DrawList list = Scene(kBlue);
  Renderer().Draw(list);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, static_cast<std::int64_t>(c.stage.width) * c.stage.height);
  EXPECT_EQ(Renderer().Present(), WholeWindow());
  EXPECT_EQ(Renderer().LastPresentedPixels(), 0);  // nothing is copied: the window is the stage
  const auto window = Renderer().ReadWindowPixels();
  EXPECT_TRUE(Near(WindowAt(window, 10, 10), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(WindowAt(window, 150, 550), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(WindowAt(window, 150, 150), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(WindowAt(window, 1270, 710), {255, 0, 0, 255}));
  if (c.stage.y > 0) {
    EXPECT_TRUE(Near(PixelAt(window, c.width, c.width / 2, c.stage.y - 1), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(window, c.width, c.width / 2, c.stage.y + c.stage.height), {0, 0, 0, 255}));
  }
  if (c.stage.x > 0) {
    EXPECT_TRUE(Near(PixelAt(window, c.width, c.stage.x - 1, c.height / 2), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(window, c.width, c.stage.x + c.stage.width, c.height / 2), {0, 0, 0, 255}));
  }
}

TEST_P(GlStageInWindow, DamagedRegionIsRedrawnInTheWindowAloneAndNamedInWindowPixels) {
  const WindowCase& c = GetParam();
  DrawList first = Scene(kBlue);
  Renderer().Draw(first);
  Renderer().Present();
  // The box turned green, but only its left half is declared damaged.
  DrawList list = Scene(kGreen);
  list.Damage(RectF{100, 500, 100, 100});
  Renderer().Draw(list);
  EXPECT_TRUE(Renderer().PresentPending());
  const int scaleX = c.stage.width / 1280, scaleY = c.stage.height / 720;  // whole scales only
  EXPECT_EQ(Renderer().Present(),
            (RectI{c.stage.x + 100 * scaleX, c.stage.y + 500 * scaleY, 100 * scaleX, 100 * scaleY}));
  EXPECT_FALSE(Renderer().PresentPending());
  const auto window = Renderer().ReadWindowPixels();
  EXPECT_TRUE(Near(WindowAt(window, 150, 550), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(WindowAt(window, 250, 550), {0, 0, 255, 255}));  // outside: still the old blue
  EXPECT_TRUE(Near(WindowAt(window, 150, 150), {255, 0, 0, 255}));  // the rows mirrored: untouched
  EXPECT_TRUE(Near(WindowAt(window, 10, 10), {0, 255, 0, 255}));

  Renderer().RequestPresent();  // exposed: the whole window is shown again, nothing redrawn
  EXPECT_EQ(Renderer().Present(), WholeWindow());
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 100 * scaleX * 100 * scaleY);
}

TEST_P(GlStageInWindow, ReadBackAndCaptureSeeTheStageTheRightWayUp) {
  DrawList list = Scene(kBlue);
  Renderer().Draw(list);
  const auto stage = Renderer().ReadStagePixels();
  ASSERT_EQ(stage.size(), 1280u * 720u * 4u);
  EXPECT_TRUE(Near(StagePixel(stage, 10, 10), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(stage, 150, 550), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(stage, 150, 150), {255, 0, 0, 255}));
  const TextureId capture = Renderer().CaptureFrame();
  ASSERT_TRUE(capture.Valid());
  const auto captured = Renderer().ReadTexturePixels(capture);
  EXPECT_TRUE(Near(PixelAt(captured, 1280, 10, 10), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(captured, 1280, 150, 550), {0, 0, 255, 255}));

  // Drawn back as a texture, the capture lands where it was taken.
  DrawList replay;
  replay.Add(RectQuad({0, 0, 1280, 720}, kWhite, capture));
  replay.DamageAll();
  Renderer().Draw(replay);
  EXPECT_TRUE(Near(StagePixel(Renderer().ReadStagePixels(), 150, 550), {0, 0, 255, 255}));
  Renderer().DestroyTexture(capture);
}

TEST_P(GlStageInWindow, BackBufferNoLongerKeptTakesTheStageBackIntoATexture) {
  DrawList first = Scene(kBlue);
  Renderer().Draw(first);
  Renderer().Present();
  Renderer().SetBackBufferPreserved(false);
  EXPECT_FALSE(Renderer().StageInWindow());
  EXPECT_TRUE(Renderer().PresentPending());
  // The list says nothing changed; the new stage is drawn in full all the same.
  const DrawList undamaged = Scene(kGreen);
  Renderer().Draw(undamaged);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn,
            static_cast<std::int64_t>(GetParam().stage.width) * GetParam().stage.height);
  Renderer().Present();
  EXPECT_GT(Renderer().LastPresentedPixels(), 0);
  EXPECT_TRUE(Near(WindowAt(Renderer().ReadWindowPixels(), 150, 550), {0, 255, 0, 255}));

  Renderer().SetBackBufferPreserved(true);  // kept again: back into the window, in full
  EXPECT_TRUE(Renderer().StageInWindow());
  Renderer().Draw(undamaged);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn,
            static_cast<std::int64_t>(GetParam().stage.width) * GetParam().stage.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlStageInWindow,
                         testing::Values(WindowCase{"StageSize", 1280, 720, {0, 0, 1280, 720}},
                                         WindowCase{"TwiceTheStage", 2560, 1440, {0, 0, 2560, 1440}},
                                         WindowCase{"BarsAboveAndBelow", 1280, 1000, {0, 140, 1280, 720}},
                                         WindowCase{"BarsLeftAndRight", 1600, 720, {160, 0, 1280, 720}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
