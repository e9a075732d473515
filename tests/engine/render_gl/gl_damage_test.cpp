// Drawing only what changed: a list without damage costs nothing and leaves the stage (and the
// window) alone; a damaged region is redrawn there and nowhere else, and copied alone to a
// window whose back buffer is kept; a resized window owes a full redraw whatever the list says.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "gl_test_support.h"

namespace {

using namespace TestSupport;

class GlDamage : public GlTest {
 protected:
  // A full stage of red with a blue quad at (100, 100), drawn in full.
  void DrawFirstFrame() {
    DrawList list = Scene(kBlue);
    DrawStage(list);
    Renderer().Present();
  }
  static DrawList Scene(Color quadColor) {
    DrawList list;
    list.Add(RectQuad({0, 0, 1280, 720}, kRed));
    list.Add(RectQuad({100, 100, 200, 200}, quadColor));
    return list;
  }
};

TEST_F(GlDamage, ListWithoutDamageDrawsNothingAndNeedsNoPresent) {
  DrawFirstFrame();
  EXPECT_FALSE(Renderer().PresentPending());
  // The scene changed, but the list says nothing did: the stage must stay as it was.
  const DrawList undamaged = Scene(Color{0, 1, 0, 1});
  Renderer().Draw(undamaged);
  EXPECT_EQ(Renderer().LastDrawCalls(), 0);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 0);
  EXPECT_FALSE(Renderer().PresentPending());
  EXPECT_TRUE(Near(StagePixel(Renderer().ReadStagePixels(), 150, 150), {0, 0, 255, 255}));
}

TEST_F(GlDamage, DamagedRegionIsRedrawnAndNothingElse) {
  DrawFirstFrame();
  // The quad turned green, but only its left half is declared damaged.
  DrawList list = Scene(Color{0, 1, 0, 1});
  list.Damage(RectF{100, 100, 100, 200});
  Renderer().Draw(list);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 100 * 200);
  EXPECT_TRUE(Renderer().PresentPending());
  const auto pixels = Renderer().ReadStagePixels();
  EXPECT_TRUE(Near(StagePixel(pixels, 100, 100), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 199, 299), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 200, 150), {0, 0, 255, 255}));  // outside: still the old blue
  EXPECT_TRUE(Near(StagePixel(pixels, 99, 150), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 150, 300), {255, 0, 0, 255}));
}

TEST_F(GlDamage, FractionalDamageCoversEveryTouchedPixel) {
  DrawFirstFrame();
  DrawList list = Scene(Color{0, 1, 0, 1});
  list.Damage(RectF{120.5f, 130.25f, 10.0f, 0.5f});
  Renderer().Draw(list);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 11 * 1);
  const auto pixels = Renderer().ReadStagePixels();
  EXPECT_TRUE(Near(StagePixel(pixels, 120, 130), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 130, 130), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 131, 130), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 125, 131), {0, 0, 255, 255}));
}

TEST_F(GlDamage, QuadsOutsideTheDamageAreNotDrawn) {
  DrawFirstFrame();
  DrawList list;
  list.Add(RectQuad({0, 0, 1280, 720}, kRed));
  for (int i = 0; i < 10; ++i) list.Add(RectQuad({600.0f + 20.0f * static_cast<float>(i), 500, 10, 10}, kBlue));
  list.Add(RectQuad({100, 100, 200, 200}, kBlue));
  list.Damage(RectF{150, 150, 20, 20});
  Renderer().Draw(list);
  EXPECT_EQ(Renderer().LastCounters().quads, 2);  // the background and the quad under the damage
}

TEST_F(GlDamage, DamageOffTheStageDrawsNothing) {
  DrawFirstFrame();
  DrawList list = Scene(kBlue);
  list.Damage(RectF{2000, 2000, 50, 50});
  Renderer().Draw(list);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 0);
  EXPECT_FALSE(Renderer().PresentPending());
}

TEST_F(GlDamage, WindowResizeOwesAFullRedrawAndAPresent) {
  DrawFirstFrame();
  Renderer().SetWindowSize(1280, 720);  // the same size: nothing owed
  EXPECT_FALSE(Renderer().PresentPending());
  Renderer().SetWindowSize(640, 360);
  EXPECT_TRUE(Renderer().PresentPending());
  const DrawList undamaged = Scene(Color{0, 1, 0, 1});
  Renderer().Draw(undamaged);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 640 * 360);  // the stage at its new size
  // Read back at stage resolution, scaled from the smaller stage texture.
  EXPECT_TRUE(Near(StagePixel(Renderer().ReadStagePixels(), 200, 200), {0, 255, 0, 255}));
  Renderer().Draw(undamaged);
  EXPECT_EQ(Renderer().LastCounters().pixelsRedrawn, 0);
}

TEST_F(GlDamage, ExposedWindowIsShownAgainWithoutRedrawing) {
  DrawFirstFrame();
  Renderer().RequestPresent();
  EXPECT_TRUE(Renderer().PresentPending());
  Renderer().Present();
  EXPECT_FALSE(Renderer().PresentPending());
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadWindowPixels(), 1280, 150, 150), {0, 0, 255, 255}));
}

// Paints a white square straight into the window's back buffer, where no present should go.
void MarkWindow(int x, int windowRowTop, int windowHeight) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, windowHeight - windowRowTop - 10, 10, 10);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

TEST_F(GlDamage, KeptBackBufferReceivesOnlyTheChangedRegions) {
  Renderer().SetBackBufferPreserved(true);
  DrawFirstFrame();
  EXPECT_EQ(Renderer().LastPresentedPixels(), 1280 * 720);
  MarkWindow(1000, 700, 720);
  DrawList list = Scene(Color{0, 1, 0, 1});
  list.Damage(RectF{100, 100, 50, 50});
  Renderer().Draw(list);
  list.Clear();
  list = Scene(Color{0, 1, 0, 1});
  list.Damage(RectF{250, 250, 10, 10});
  Renderer().Draw(list);  // two draws before one present: both regions go
  Renderer().Present();
  EXPECT_EQ(Renderer().LastPresentedPixels(), 160 * 160);
  const auto window = Renderer().ReadWindowPixels();
  EXPECT_TRUE(Near(PixelAt(window, 1280, 120, 120), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(window, 1280, 255, 255), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(window, 1280, 1005, 705), {255, 255, 255, 255}));  // untouched
  EXPECT_TRUE(Near(PixelAt(window, 1280, 200, 150), {0, 0, 255, 255}));

  Renderer().RequestPresent();  // exposed: the whole stage again
  Renderer().Present();
  EXPECT_EQ(Renderer().LastPresentedPixels(), 1280 * 720);
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadWindowPixels(), 1280, 1005, 705), {255, 0, 0, 255}));
}

TEST_F(GlDamage, BackBufferThatIsNotKeptGetsTheWholeStageEachTime) {
  Renderer().SetBackBufferPreserved(false);
  DrawFirstFrame();
  DrawList list = Scene(Color{0, 1, 0, 1});
  list.Damage(RectF{100, 100, 50, 50});
  Renderer().Draw(list);
  Renderer().Present();
  EXPECT_EQ(Renderer().LastPresentedPixels(), 1280 * 720);
}

}  // namespace
