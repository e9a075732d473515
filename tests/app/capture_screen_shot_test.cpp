#include "game_screen/capture_screen_shot.h"

#include <gtest/gtest.h>

namespace {

using Rect = CaptureScreenShot::Rect;

TEST(CaptureScreenShot, CutsTheSixteenByNineAreaOfTheScreen) {
  struct Case {
    int width, height;
    Rect cut;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},      // already 16:9: the whole screen
      {1920, 1080, {0, 0, 1920, 1080}},
      {2340, 1080, {210, 0, 1920, 1080}},  // wider: centred across
      {1536, 2048, {0, 592, 1536, 864}},   // taller: centred down
      {1366, 768, {0, 0, 1365, 768}},      // the odd pixel left over goes to the right
      {0, 720, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptureScreenShot::CutOf(c.width, c.height), c.cut) << c.width << "x" << c.height;
  }
}

// A stage whose left half is red and right half blue, opaque.
Engine::Image HalvedStage() {
  Engine::Image stage = Engine::MakeImage(1280, 720, {255, 0, 0, 255});
  for (int y = 0; y < stage.height; ++y) {
    for (int x = stage.width / 2; x < stage.width; ++x) {
      std::uint8_t* p = &stage.pixels[(static_cast<std::size_t>(y) * stage.width + x) * 4];
      p[0] = 0;
      p[2] = 255;
    }
  }
  return stage;
}

TEST(CaptureScreenShot, ThePictureHasTheCutsSizeInRgb) {
  const Engine::Image stage = HalvedStage();
  for (const auto& [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1536, 2048}}) {
    const Rect cut = CaptureScreenShot::CutOf(w, h);
    const CaptureScreenShot::Picture picture = CaptureScreenShot::Cut(stage, {w, h});
    ASSERT_EQ(picture.width, cut.width);
    ASSERT_EQ(picture.height, cut.height);
    ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(cut.width) * cut.height * 3);
    // The stage is stretched over the whole cut: red at its left edge, blue at its right.
    const std::size_t row = static_cast<std::size_t>(cut.height / 2) * cut.width * 3;
    EXPECT_EQ(picture.rgb[row], 255) << w << "x" << h;
    EXPECT_EQ(picture.rgb[row + 2], 0);
    const std::size_t last = row + (static_cast<std::size_t>(cut.width) - 1) * 3;
    EXPECT_EQ(picture.rgb[last], 0) << w << "x" << h;
    EXPECT_EQ(picture.rgb[last + 2], 255);
  }
}

TEST(CaptureScreenShot, TakesTheFrameAfterTheRequestAndCallsBackOneUpdateLater) {
  Engine::FrameLoop loop;
  int reads = 0;
  CaptureScreenShot capture(
      loop, [&](int, int) { ++reads; return HalvedStage(); }, [] { return CaptureScreenShot::ScreenSize{1280, 720}; });
  int called = 0;
  CaptureScreenShot::Capture([&] { ++called; });
  loop.RunLogicalFrame();
  EXPECT_EQ(reads, 0);  // not before the frame has been drawn
  loop.EndFrame();
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(CaptureScreenShot::Image().width, 1280);
  loop.StepFrame();
  EXPECT_EQ(called, 1);
  loop.StepFrame();
  loop.StepFrame();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(reads, 1);
  capture.Destroy();
  EXPECT_TRUE(CaptureScreenShot::Image().Empty());
  CaptureScreenShot::Capture([&] { ++called; });
  loop.StepFrame();
  loop.StepFrame();
  EXPECT_EQ(called, 1);
}

}  // namespace
