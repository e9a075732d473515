// Pictures written as PNG read back the same: straight and premultiplied alpha, opaque
// pictures written without an alpha channel, odd sizes.
#include "engine/image/png_encoder.h"

#include <gtest/gtest.h>

#include "engine/image/image_decoder.h"
#include "image_test_support.h"

namespace {

// Signature 8, chunk length and type 8, width and height 8, bit depth 1: the colour type is byte
// 25.
constexpr std::size_t kColourTypeOffset = 25;  // in the header chunk
constexpr std::uint8_t kRgb = 2;
constexpr std::uint8_t kRgba = 6;

// The picture is both the input and the expected output; the colour type tells whether the encoder
// kept the alpha channel.
struct RoundTrip {
  const char* name;
  Engine::Image image;
  std::uint8_t colourType;
  friend void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }
};

class PngRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
  const Engine::Image& image = GetParam().image;
  const auto png = Engine::EncodePng(image);
  // Guards the index on the next line against an empty or short result.
  ASSERT_GT(png.size(), kColourTypeOffset);
  EXPECT_EQ(png[kColourTypeOffset], GetParam().colourType);
  const Engine::DecodeResult decoded = Engine::DecodeImage(png, GetParam().name);
  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  EXPECT_EQ(decoded.image.width, image.width);
  EXPECT_EQ(decoded.image.height, image.height);
  // The buffers can be compared whole because these pictures hold straight alpha, as decoded ones
  // do. Those written without alpha must come back with 255 in every fourth byte.
  EXPECT_EQ(decoded.image.pixels, image.pixels);
}

// Pattern without alpha sets 255 throughout, which is what lets the encoder choose RGB.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PngRoundTrip,
    testing::Values(RoundTrip{"Alpha", ImageTest::Pattern(37, 23, true), kRgba},
                    RoundTrip{"Opaque", ImageTest::Pattern(64, 9, false), kRgb},
                    RoundTrip{"OnePixel", Engine::MakeImage(1, 1, {1, 2, 3, 4}), kRgba},
                    RoundTrip{"OneColumn", ImageTest::Pattern(1, 50, true), kRgba},
                    RoundTrip{"Thumbnail", ImageTest::Pattern(640, 360, false), kRgb}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodePng, PremultipliedColourIsWrittenStraight) {
  Engine::Image image = Engine::MakeImage(2, 1, {200, 100, 0, 128});
  // Makes the second pixel opaque, and has to come before Premultiply, which scales by the alpha
  // it finds.
  image.pixels[4 + 3] = 255;
  Engine::Premultiply(image);
  const Engine::DecodeResult decoded = Engine::DecodeImage(Engine::EncodePng(image), "premultiplied");
  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  EXPECT_FALSE(decoded.image.premultiplied);
  // Red 200 is stored as 100 and comes back as 199.2, so one unit is lost; green 100 is stored as
  // 50 and returns as 99.6, rounded to 100. The opaque pixel loses nothing.
  EXPECT_EQ(decoded.image.PixelAt(0, 0), (ImageTest::Rgba{199, 100, 0, 128}));  // 100 * 255 / 128
  EXPECT_EQ(decoded.image.PixelAt(1, 0), (ImageTest::Rgba{200, 100, 0, 255}));
}

TEST(EncodePng, EmptyOrInconsistentPictureGivesNoBytes) {
  EXPECT_TRUE(Engine::EncodePng(Engine::Image{}).empty());
  Engine::Image shortBuffer = Engine::MakeImage(4, 4, {0, 0, 0, 255});
  // A 4 x 4 picture needs 64 bytes. With 10 left, the encoder must refuse it, not trust the width
  // and height and read past the end.
  shortBuffer.pixels.resize(10);
  EXPECT_TRUE(Engine::EncodePng(shortBuffer).empty());
}

}  // namespace
