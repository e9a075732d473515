// Single-channel textures (a movie's planes): rows of any width arrive packed tight, updates
// take one byte a pixel, shaders sample (value, 0, 0, 1), and short data is refused. Coverage
// textures (glyph pages) store the same one byte but sample and read as (v, v, v, v).
#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/log.h"
#include "gl_test_support.h"

namespace {

using namespace TestSupport;
using Engine::Render::RectI;

// Distinct values in rows of an odd width, so rows padded to four bytes would shift.
std::vector<std::uint8_t> Ramp(int width, int height, int start = 10) {
  // One byte a pixel, row after row with no padding: Ramp(3, 2, 100) is 100, 101, 102, then 103,
  // 104, 105. Values are bytes and wrap to 0 after 255, so start plus the pixel count should stay
  // at or below 256 to keep them distinct.
  std::vector<std::uint8_t> values(static_cast<std::size_t>(width * height));
  std::iota(values.begin(), values.end(), static_cast<std::uint8_t>(start));
  return values;
}

class GlSingleChannel : public GlTest {};

// The second row starts at byte 3, value 13. With OpenGL's default four-byte row alignment it
// would be read from byte 4, value 14. Reads come back as four channels, compared exactly.
TEST_F(GlSingleChannel, RowsOfAnOddWidthReadBackInPlace) {
  const TextureId texture = Renderer().CreateSingleChannelTexture(3, 3, Ramp(3, 3));
  ASSERT_TRUE(texture.Valid());
  EXPECT_EQ(Renderer().Size(texture).width, 3);
  const auto pixels = Renderer().ReadTexturePixels(texture);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(PixelAt(pixels, 3, i % 3, i / 3), (Rgba{10 + i, 0, 0, 255})) << i;
}

TEST_F(GlSingleChannel, UpdateTakesOneBytePerPixel) {
  // The region covers x 1 to 3 and y 1 to 2 in a texture five wide, so both widths are odd. The
  // zero probes lie left of, right of and above it.
  const TextureId texture = Renderer().CreateSingleChannelTexture(5, 3, std::vector<std::uint8_t>(15, 0));
  Renderer().UpdateTexture(texture, RectI{1, 1, 3, 2}, Ramp(3, 2, 100));
  const auto pixels = Renderer().ReadTexturePixels(texture);
  EXPECT_EQ(PixelAt(pixels, 5, 1, 1).r, 100);
  EXPECT_EQ(PixelAt(pixels, 5, 3, 1).r, 102);
  EXPECT_EQ(PixelAt(pixels, 5, 1, 2).r, 103);
  EXPECT_EQ(PixelAt(pixels, 5, 3, 2).r, 105);
  EXPECT_EQ(PixelAt(pixels, 5, 0, 1).r, 0);
  EXPECT_EQ(PixelAt(pixels, 5, 4, 2).r, 0);
  EXPECT_EQ(PixelAt(pixels, 5, 2, 0).r, 0);
}

TEST_F(GlSingleChannel, SamplesAsRedWithFullAlpha) {
  const TextureId texture = Renderer().CreateSingleChannelTexture(1, 1, std::vector<std::uint8_t>{200});
  DrawList list;
  list.Add(RectQuad({0, 0, 10, 10}, kWhite, texture));
  EXPECT_TRUE(Near(StagePixel(DrawStage(list), 5, 5), {200, 0, 0, 255}));
}

// Nine pixels get six bytes, then a size is zero, then an update of four pixels gets three bytes.
// Pixel (1, 1) is the one left without data, and it has to keep its 7.
TEST_F(GlSingleChannel, ShortDataIsRefused) {
  Engine::Log::Capture log;
  EXPECT_FALSE(Renderer().CreateSingleChannelTexture(3, 3, Ramp(3, 2)).Valid());
  EXPECT_FALSE(Renderer().CreateSingleChannelTexture(0, 3, {}).Valid());
  const TextureId texture = Renderer().CreateSingleChannelTexture(2, 2, std::vector<std::uint8_t>(4, 7));
  Renderer().UpdateTexture(texture, RectI{0, 0, 2, 2}, std::vector<std::uint8_t>(3, 99));
  EXPECT_EQ(PixelAt(Renderer().ReadTexturePixels(texture), 2, 1, 1).r, 7);
  EXPECT_FALSE(log.Lines().empty());
}

// A glyph page is tinted by the quad's colour as a premultiplied white texture would be: a
// page whose swizzle were lost would draw red.
TEST_F(GlSingleChannel, CoverageSamplesAsPremultipliedWhiteTintedByTheQuad) {
  const TextureId texture = Renderer().CreateCoverageTexture(4, 1);
  ASSERT_TRUE(texture.Valid());
  Renderer().UpdateTexture(texture, RectI{0, 0, 4, 1}, std::vector<std::uint8_t>{0, 64, 128, 255});
  const auto read = Renderer().ReadTexturePixels(texture);
  EXPECT_EQ(PixelAt(read, 4, 1, 0), (Rgba{64, 64, 64, 64}));
  EXPECT_EQ(PixelAt(read, 4, 3, 0), (Rgba{255, 255, 255, 255}));
  const TextureId half = Renderer().CreateCoverageTexture(1, 1);
  Renderer().UpdateTexture(half, RectI{0, 0, 1, 1}, std::vector<std::uint8_t>{128});
  struct Case {
    Color tint;
    Rgba expected;  // over opaque black
  };
  const Case cases[] = {
      {kWhite, {128, 128, 128, 255}},
      {Color{1, 0, 0, 1}, {128, 0, 0, 255}},
      {Color{0, 1, 1, 0.5f}, {0, 64, 64, 255}},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.Add(RectQuad({0, 0, 10, 10}, Color{0, 0, 0, 1}));
    list.Add(RectQuad({0, 0, 10, 10}, c.tint, half));
    EXPECT_TRUE(Near(StagePixel(DrawStage(list), 5, 5), c.expected)) << c.tint.r << " " << c.tint.a;
  }
}

}  // namespace
