// The measures the golden and real-window tests bound: a speck or a blinking mark must stay
// under the blurred bound while a changed area goes over it, and a stage that is off-centre or
// drawn over the bars must show in the letterbox measure.
#include "support/image_difference.h"

#include <gtest/gtest.h>

namespace {

using Engine::Image;

void Fill(Image& image, int left, int top, int width, int height, std::uint8_t value) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      p[0] = p[1] = p[2] = value;
    }
  }
}

struct CompareCase {
  const char* name;
  int left, top, side;  // the square of `b` that is changed
  std::uint8_t value;
  double mean, blurredMax;
};

class ImageCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(ImageCompare, MeanAndBlurredMax) {
  const CompareCase& c = GetParam();
  const Image a = Engine::MakeImage(100, 60, {20, 20, 20, 255});
  Image b = a;
  Fill(b, c.left, c.top, c.side, c.side, c.value);
  const TestSupport::Difference d = TestSupport::Compare(a, b);
  EXPECT_NEAR(d.mean, c.mean, 1e-6);
  EXPECT_NEAR(d.blurredMax, c.blurredMax, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ImageCompare,
    testing::Values(CompareCase{"Nothing", 0, 0, 0, 0, 0.0, 0.0},
                    // One pixel 235 steps off: spread over the 81 pixels of the blur.
                    CompareCase{"OnePixel", 50, 30, 1, 255, 235.0 / 6000, 235.0 / 81},
                    // A 20 × 20 area 80 steps off: the blur still sees all of it.
                    CompareCase{"AnArea", 10, 10, 20, 100, 80.0 * 400 / 6000, 80.0},
                    // In the last corner: the blur's boxes reach the picture's edges.
                    CompareCase{"TheLastCorner", 91, 51, 9, 120, 100.0 * 81 / 6000, 100.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCompareSizes, PicturesOfDifferentSizesAreAsFarApartAsCanBe) {
  const TestSupport::Difference d =
      TestSupport::Compare(Engine::MakeImage(10, 10, {0, 0, 0, 255}), Engine::MakeImage(10, 11, {0, 0, 0, 255}));
  EXPECT_EQ(d.mean, 255);
  EXPECT_EQ(d.blurredMax, 255);
}

// A 1600 × 700 window: the stage is 1244 × 700, from x = 178.
class LetterboxMeasure : public testing::Test {
 protected:
  Image window_ = Engine::MakeImage(1600, 700, {0, 0, 0, 255});
};

TEST_F(LetterboxMeasure, ACentredStageLeavesTheBarsBlack) {
  const TestSupport::StageBox stage = TestSupport::FittedStage(1600, 700);
  EXPECT_EQ(stage.left, 178);
  EXPECT_EQ(stage.width, 1244);
  Fill(window_, stage.left, 0, stage.width, 700, 90);
  const TestSupport::Letterbox l = TestSupport::MeasureLetterbox(window_);
  EXPECT_EQ(l.barMax, 0);
  EXPECT_NEAR(l.edgeMean, 90, 1e-9);
  EXPECT_EQ(l.barPixels, 2 * (178 - 2) * 700);
}

TEST_F(LetterboxMeasure, AStageOffCentreShowsInTheBarOrAtTheEdge) {
  Fill(window_, 0, 0, 1244, 700, 90);  // drawn at the left, as a missed resize would
  const TestSupport::Letterbox l = TestSupport::MeasureLetterbox(window_);
  EXPECT_EQ(l.barMax, 90);
  EXPECT_LT(l.edgeMean, 90) << "the right edge strip lies in the black";
}

TEST_F(LetterboxMeasure, AStageStretchedOverTheWholeWindowFillsTheBars) {
  Fill(window_, 0, 0, 1600, 700, 90);
  EXPECT_EQ(TestSupport::MeasureLetterbox(window_).barMax, 90);
}

// Four quarters in four colours, drawn into `image` at `left`, `top` as `width` x `height`.
void DrawQuarters(Image& image, int left, int top, int width, int height) {
  const std::uint8_t colours[4][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
  for (int y = std::max(top, 0); y < std::min(top + height, image.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(left + width, image.width); ++x) {
      const int quarter = (y - top < height / 2 ? 0 : 2) + (x - left < width / 2 ? 0 : 1);
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      std::copy(colours[quarter], colours[quarter] + 3, p);
    }
  }
}

bool CornersShowTheQuarters(const Image& image) {
  const auto corners = TestSupport::StageCorners(image);
  const TestSupport::Rgb wanted[4] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
  for (int i = 0; i < 4; ++i) {
    if (!corners[i].Near(wanted[i])) return false;
  }
  return true;
}

TEST_F(LetterboxMeasure, TheCornersOfAWholeStageShowItsFourQuarters) {
  DrawQuarters(window_, 178, 0, 1244, 700);
  EXPECT_TRUE(CornersShowTheQuarters(window_));
}

TEST(StageCorners, AStageDrawnForTheScreenIntoASmallerWindowShowsWrongCorners) {
  // Drawn for a 1920 x 1200 screen (1920 x 1080 from y 60, counted from the bottom as GL does)
  // into a window that stayed 1280 x 720: its lower left part shows, cropped.
  Image window = Engine::MakeImage(1280, 720, {0, 0, 0, 255});
  DrawQuarters(window, 0, 720 - 1140, 1920, 1080);
  EXPECT_FALSE(CornersShowTheQuarters(window));
  Image whole = Engine::MakeImage(1280, 720, {0, 0, 0, 255});
  DrawQuarters(whole, 0, 0, 1280, 720);
  EXPECT_TRUE(CornersShowTheQuarters(whole));
}

}  // namespace
