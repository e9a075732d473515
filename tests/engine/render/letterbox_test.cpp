// The stage's place in windows of every shape, and window points mapped to stage units and
// back through it, bars included.
#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector2;
using Engine::Render::Letterbox;
using Engine::Render::RectI;

struct FitCase {
  const char* name;
  int width;
  int height;
  RectI viewport;
};

class LetterboxFit : public testing::TestWithParam<FitCase> {};

// The scale is the smaller of width / 1280 and height / 720, and the space left over is split
// between two bars.
TEST_P(LetterboxFit, CentresTheLargestStageThatFits) {
  EXPECT_EQ(Letterbox(GetParam().width, GetParam().height).Viewport(), GetParam().viewport);
}

// Sizes round to the nearest pixel, bar offsets round down: 720x1280 gives a height of 405 and a
// bar of 437.5, kept as 437; 3x1 gives a width of 1.78, so 2, and an offset of 0. A window with no
// area gets an empty viewport.
INSTANTIATE_TEST_SUITE_P(Cases, LetterboxFit,
                         testing::Values(FitCase{"Exact", 1280, 720, {0, 0, 1280, 720}},
                                         FitCase{"SixteenByNine", 1920, 1080, {0, 0, 1920, 1080}},
                                         FitCase{"FourByThree", 1024, 768, {0, 96, 1024, 576}},
                                         FitCase{"TwentyOneByNine", 2520, 1080, {300, 0, 1920, 1080}},
                                         FitCase{"Portrait", 720, 1280, {0, 437, 720, 405}},
                                         FitCase{"OddWidthRoundsToTheNearestPixel", 1001, 720, {0, 78, 1001, 563}},
                                         FitCase{"Tiny", 3, 1, {0, 0, 2, 1}},
                                         FitCase{"Minimised", 0, 0, {0, 0, 0, 0}},
                                         FitCase{"Negative", -5, 100, {0, 0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

struct MapCase {
  const char* name;
  int width;
  int height;
  Vector2 window;
  Vector2 stage;
  bool onStage;
};

class LetterboxMap : public testing::TestWithParam<MapCase> {};

TEST_P(LetterboxMap, WindowPointsBecomeStageUnits) {
  const MapCase& c = GetParam();
  const Letterbox letterbox(c.width, c.height);
  const Vector2 stage = letterbox.WindowToStage(c.window);
  // The tolerance also covers expected values written rounded, such as -0.6667 for (299 - 300) /
  // 1.5.
  EXPECT_NEAR(stage.x, c.stage.x, 1e-3);
  EXPECT_NEAR(stage.y, c.stage.y, 1e-3);
  EXPECT_EQ(letterbox.Contains(c.window), c.onStage);
  // The way back must hold for points on the bars too, so neither direction may clamp to the
  // stage: y 50 becomes -57.5 and returns to 50.
  const Vector2 back = letterbox.StageToWindow(stage);
  EXPECT_NEAR(back.x, c.window.x, 1e-3);
  EXPECT_NEAR(back.y, c.window.y, 1e-3);
}

// The stage includes its left and top edges but not its right and bottom ones: at 1024x768 it
// starts at y 96 and is 576 high, so y 671 is on it and y 672 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterboxMap,
    testing::Values(MapCase{"OriginOfAnExactWindow", 1280, 720, {0, 0}, {0, 0}, true},
                    MapCase{"ScaledUp", 1920, 1080, {960, 540}, {640, 360}, true},
                    MapCase{"BelowTheTopBar", 1024, 768, {0, 96}, {0, 0}, true},
                    MapCase{"OnTheTopBar", 1024, 768, {512, 50}, {640, -57.5f}, false},
                    MapCase{"BottomRightOfFourByThree", 1024, 768, {1023, 671}, {1278.75f, 718.75f}, true},
                    MapCase{"OnTheBottomBar", 1024, 768, {10, 672}, {12.5f, 720}, false},
                    MapCase{"PastTheSideBar", 2520, 1080, {299, 540}, {-0.6667f, 360}, false},
                    MapCase{"RightOfTheSideBar", 2520, 1080, {300, 540}, {0, 360}, true}),
    [](const auto& info) { return info.param.name; });

// The scale is zero here, so mapping must not divide by it; the result is exactly the origin. An
// empty stage contains no point, not even its own corner.
TEST(Letterbox, MinimisedWindowMapsToTheOrigin) {
  const Letterbox letterbox(0, 0);
  EXPECT_EQ(letterbox.WindowToStage(Vector2{10, 10}), (Vector2{0, 0}));
  EXPECT_FALSE(letterbox.Contains(Vector2{0, 0}));
}

}  // namespace
