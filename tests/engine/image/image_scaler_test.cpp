// The bilinear scaler at the sizes where its result is known exactly: a single pixel, integer
// factors down (block means, centre pixels), upscaling between two pixels, and alpha that must
// not darken the colour of straight pictures.
#include "engine/image/image_scaler.h"

#include <gtest/gtest.h>

#include "image_test_support.h"

namespace {

using ImageTest::Rgba;

// A picture from rows of grey values (opaque).
Engine::Image Grey(const std::vector<std::vector<int>>& rows) {
  Engine::Image image = Engine::MakeImage(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {0, 0, 0, 255});
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      for (std::size_t c = 0; c < 3; ++c) image.pixels[(y * rows[y].size() + x) * 4 + c] = static_cast<std::uint8_t>(rows[y][x]);
    }
  }
  return image;
}

std::vector<std::vector<int>> GreyOf(const Engine::Image& image) {
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = image.PixelAt(x, y);
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 255) << x << "," << y;
      rows[static_cast<std::size_t>(y)].push_back(p[0]);
    }
  }
  return rows;
}

struct ScaleCase {
  const char* name;
  std::vector<std::vector<int>> source;
  int width;
  int height;
  std::vector<std::vector<int>> expected;
  friend void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }
};

class ScaleGrey : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleGrey, KnownValues) {
  const ScaleCase& c = GetParam();
  const Engine::Image scaled = Engine::ScaleBilinear(Grey(c.source), c.width, c.height);
  ASSERT_EQ(scaled.width, c.width);
  ASSERT_EQ(scaled.height, c.height);
  EXPECT_EQ(GreyOf(scaled), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaleGrey,
    testing::Values(
        ScaleCase{"OnePixelUp", {{77}}, 3, 2, {{77, 77, 77}, {77, 77, 77}}},
        ScaleCase{"SameSize", {{1, 2, 3}, {4, 5, 6}}, 3, 2, {{1, 2, 3}, {4, 5, 6}}},
        // Each target centre lies between four source centres: the mean of each 2 x 2 block,
        // halves rounded up.
        ScaleCase{"HalfIsBlockMean", {{0, 10, 100, 101}, {20, 30, 100, 100}, {7, 7, 255, 255}, {9, 9, 0, 1}}, 2, 2,
                  {{15, 100}, {8, 128}}},
        // A factor of three puts each target centre on a source centre.
        ScaleCase{"ThirdIsCentrePixel", {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}}, 2, 1,
                  {{8, 11}}},
        ScaleCase{"DownToOnePixel", {{0, 100}, {200, 40}}, 1, 1, {{85}}},
        // Centres at 0.25 and 0.75 between the two pixels; the outer ones clamp to the edge.
        ScaleCase{"DoubleWidth", {{0, 200}}, 4, 1, {{0, 50, 150, 200}}},
        ScaleCase{"DoubleBoth", {{0, 200}, {100, 100}}, 4, 4,
                  {{0, 50, 150, 200}, {25, 63, 138, 175}, {75, 88, 113, 125}, {100, 100, 100, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opaque red beside transparent black, doubled: the pixels between are half transparent.
Engine::Image RedBesideClear(bool premultiplied) {
  Engine::Image image = Engine::MakeImage(2, 1, {255, 0, 0, 255});
  for (std::size_t c = 0; c < 4; ++c) image.pixels[4 + c] = 0;
  image.premultiplied = premultiplied;
  return image;
}

TEST(ScaleBilinear, StraightAlphaKeepsTheColourOfTheOpaqueNeighbour) {
  const Engine::Image scaled = Engine::ScaleBilinear(RedBesideClear(false), 4, 1);
  EXPECT_FALSE(scaled.premultiplied);
  EXPECT_EQ(scaled.PixelAt(1, 0), (Rgba{255, 0, 0, 191}));
  EXPECT_EQ(scaled.PixelAt(2, 0), (Rgba{255, 0, 0, 64}));
}

TEST(ScaleBilinear, PremultipliedChannelsBlendAsTheyAre) {
  const Engine::Image scaled = Engine::ScaleBilinear(RedBesideClear(true), 4, 1);
  EXPECT_TRUE(scaled.premultiplied);
  EXPECT_EQ(scaled.PixelAt(1, 0), (Rgba{191, 0, 0, 191}));
  EXPECT_EQ(scaled.PixelAt(2, 0), (Rgba{64, 0, 0, 64}));
}

TEST(ScaleBilinear, ScreenshotToThumbnailAveragesBlocks) {
  const Engine::Image stage = ImageTest::Pattern(1280, 720, false);
  const Engine::Image thumbnail = Engine::ScaleBilinear(stage, 640, 360);
  ASSERT_TRUE(thumbnail.Consistent());
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 359}, {123, 45}}) {
    for (std::size_t c = 0; c < 3; ++c) {
      int sum = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) sum += stage.PixelAt(2 * x + dx, 2 * y + dy)[c];
      }
      EXPECT_EQ(thumbnail.PixelAt(x, y)[c], (sum + 2) / 4) << x << "," << y << " channel " << c;
    }
  }
}

TEST(ScaleBilinear, NothingToScaleGivesAnEmptyPicture) {
  const Engine::Image one = Engine::MakeImage(1, 1, {1, 2, 3, 4});
  EXPECT_TRUE(Engine::ScaleBilinear(Engine::Image{}, 4, 4).Empty());
  EXPECT_TRUE(Engine::ScaleBilinear(one, 0, 4).Empty());
  EXPECT_TRUE(Engine::ScaleBilinear(one, 4, -1).Empty());
  EXPECT_TRUE(Engine::ScaleBilinear(one, 100000, 100000).Empty());
}

}  // namespace
