// Premultiplication (exact rounding, both directions) and the fallback picture's checker.
#include "engine/image/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image_test_support.h"

namespace {

using ImageTest::Rgba;

// Alpha is the same on both sides of each row, since premultiplying changes only the colour.
struct PremultiplyCase {
  Rgba straight;
  Rgba premultiplied;
};

class PremultiplyPixel : public testing::TestWithParam<PremultiplyCase> {};

// The flag is checked along with the bytes, because later calls rely on it to know which form the
// pixels are in.
TEST_P(PremultiplyPixel, RoundsToNearest) {
  Engine::Image image = Engine::MakeImage(1, 1, GetParam().straight);
  Engine::Premultiply(image);
  EXPECT_TRUE(image.premultiplied);
  EXPECT_EQ(image.PixelAt(0, 0), GetParam().premultiplied);
}

// Alpha 255 must leave the colour alone and alpha 0 must clear it. Rounding down would fail here:
// 254 * 85 / 255 is 84.67 and has to give 85.
INSTANTIATE_TEST_SUITE_P(
    Values, PremultiplyPixel,
    testing::Values(PremultiplyCase{{255, 128, 0, 255}, {255, 128, 0, 255}},
                    PremultiplyCase{{255, 255, 255, 0}, {0, 0, 0, 0}},
                    PremultiplyCase{{255, 200, 1, 128}, {128, 100, 1, 128}},  // 100.39, 0.50
                    PremultiplyCase{{3, 2, 254, 85}, {1, 1, 85, 85}},         // 1.0, 0.67, 84.67
                    PremultiplyCase{{10, 20, 30, 40}, {2, 3, 5, 40}}));       // 1.57, 3.14, 4.71

// One picture holds all 65536 pairs, with the colour value as x and the alpha as y.
TEST(Premultiply, EveryValueMatchesTheExactProduct) {
  Engine::Image image = Engine::MakeImage(256, 256, {0, 0, 0, 0});
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      // Four bytes a pixel: alpha 128 with colour 200 lies at (128 * 256 + 200) * 4 = 131872, its
      // alpha byte three further on.
      const std::size_t at = (static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(c)) * 4;
      image.pixels[at] = static_cast<std::uint8_t>(c);
      image.pixels[at + 3] = static_cast<std::uint8_t>(a);
    }
  }
  Engine::Premultiply(image);
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      // An exact half cannot occur, because 255 is odd, so nearest is unambiguous for every pair.
      ASSERT_EQ(image.PixelAt(c, a)[0], static_cast<int>(std::lround(c * a / 255.0))) << c << " * " << a;
    }
  }
}

// The second call must change nothing. Multiplying again would turn the red 200, already 100, into
// 50.
TEST(Premultiply, TwiceIsOnce) {
  Engine::Image image = Engine::MakeImage(1, 1, {200, 100, 50, 128});
  Engine::Premultiply(image);
  Engine::Premultiply(image);
  EXPECT_EQ(image.PixelAt(0, 0), (Rgba{100, 50, 25, 128}));
}

TEST(Unpremultiply, UndoesPremultiplyWithinTheStepOfTheAlpha) {
  const Engine::Image original = ImageTest::Pattern(40, 40, true);
  Engine::Image image = original;
  Engine::Premultiply(image);
  Engine::Unpremultiply(image);
  EXPECT_FALSE(image.premultiplied);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Rgba before = original.PixelAt(x, y);
      const Rgba after = image.PixelAt(x, y);
      ASSERT_EQ(after[3], before[3]);
      // With zero alpha the colour was multiplied away and cannot come back, so clear black is the
      // only right answer.
      if (before[3] == 0) {
        EXPECT_EQ(after, (Rgba{0, 0, 0, 0}));
        continue;
      }
      // Premultiplying loses what lies below one step of 255 / alpha.
      const double step = 255.0 / before[3];
      // Premultiplying rounds by up to half a unit, which dividing by the alpha enlarges to half a
      // step; the 1 allows for rounding on the way back. At alpha 17 the step is 15 and the bound
      // 8.5.
      for (std::size_t c = 0; c < 3; ++c) EXPECT_LE(std::abs(after[c] - before[c]), step / 2 + 1);
    }
  }
}

// A cell is magenta when x / 8 + y / 8 is even: (63, 0) gives 7, black, and (63, 63) gives 14,
// magenta.
TEST(FallbackImage, MagentaAndBlackCheckerOfEightPixelCells) {
  const Engine::Image image = Engine::FallbackImage();
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 64);
  ASSERT_TRUE(image.Consistent());
  const Rgba magenta{255, 0, 255, 255};
  const Rgba black{0, 0, 0, 255};
  EXPECT_EQ(image.PixelAt(0, 0), magenta);
  EXPECT_EQ(image.PixelAt(7, 7), magenta);
  EXPECT_EQ(image.PixelAt(8, 0), black);
  EXPECT_EQ(image.PixelAt(0, 8), black);
  EXPECT_EQ(image.PixelAt(8, 8), magenta);
  EXPECT_EQ(image.PixelAt(63, 0), black);
  EXPECT_EQ(image.PixelAt(63, 63), magenta);
}

}  // namespace
