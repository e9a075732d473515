// The stage shown in windows of other shapes: scaled to fit, centred, black bars on the long
// sides, and the right way up. Each case makes its own headless window of that size.
#include <gtest/gtest.h>

#include "gl_test_support.h"

namespace {

using namespace TestSupport;
using Engine::Render::RectI;

struct WindowCase {
  const char* name;
  int width;
  int height;
  RectI expectedStage;  // in window pixels, origin top left
};

class GlLetterbox : public GlTest, public testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {}  // each case opens its own window size
};

TEST_P(GlLetterbox, StageFillsTheFittedRectangleOnly) {
  const WindowCase& c = GetParam();
  Open(c.width, c.height);
  if (IsSkipped()) return;
  DrawList list;
  list.Add(RectQuad({0, 0, 1280, 720}, Color{1, 0, 0, 1}));
  list.Add(RectQuad({0, 0, 64, 64}, Color{0, 1, 0, 1}));  // marks the stage's top left corner
  list.DamageAll();
  Renderer().Draw(list);
  Renderer().Present();
  const auto window = Renderer().ReadWindowPixels();
  const RectI& s = c.expectedStage;
  EXPECT_EQ(Renderer().WindowLetterbox().Viewport(), s);
  auto at = [&](int x, int y) { return PixelAt(window, c.width, x, y); };
  EXPECT_TRUE(Near(at(s.x + 2, s.y + 2), {0, 255, 0, 255}));                         // marker, top left
  EXPECT_TRUE(Near(at(s.x + s.width - 2, s.y + s.height - 2), {255, 0, 0, 255}));      // stage, bottom right
  EXPECT_TRUE(Near(at(s.x + s.width / 2, s.y + 1), {255, 0, 0, 255}));
  if (s.x > 0) {
    EXPECT_TRUE(Near(at(s.x - 1, c.height / 2), {0, 0, 0, 255}));                      // left bar
    EXPECT_TRUE(Near(at(s.x + s.width, c.height / 2), {0, 0, 0, 255}));                // right bar
  }
  if (s.y > 0) {
    EXPECT_TRUE(Near(at(c.width / 2, s.y - 1), {0, 0, 0, 255}));                       // top bar
    EXPECT_TRUE(Near(at(c.width / 2, s.y + s.height), {0, 0, 0, 255}));                // bottom bar
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlLetterbox,
                         testing::Values(WindowCase{"SixteenByNine", 1600, 900, {0, 0, 1600, 900}},
                                         WindowCase{"FourByThree", 1024, 768, {0, 96, 1024, 576}},
                                         WindowCase{"TwentyOneByNine", 2520, 1080, {300, 0, 1920, 1080}},
                                         WindowCase{"SmallerThanTheStage", 640, 480, {0, 60, 640, 360}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
