// The decoder on the committed pictures (every PNG colour form, baseline, progressive and grey
// JPEG) pixel by pixel, and on files that are missing, cut short, corrupt or lie about their
// size: each of those gives the fallback and a logged message that names the file.
#include "engine/image/image_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/log.h"
#include "image_test_support.h"

namespace {

using Engine::DecodeLimits;
using Engine::DecodeResult;
using ImageTest::Bytes;
using ImageTest::Rgba;

// Two parameterised suites drive the decoder. The first decodes committed pictures and compares
// each channel of each pixel with a function of its position; the second feeds damaged bytes and
// expects the fallback picture, one log line and a message with the file and the cause. The
// helpers between them damage a good picture at one chosen place and, where needed, repair the
// chunk checksum so that an earlier check does not hide the fault. The last tests cover the format
// choice, the silent variant and a missing file.
struct KnownPixels {
  const char* file;
  int width;
  int height;
  std::function<Rgba(int x, int y)> expected;
  int tolerance;  // JPEG is lossy
  // The format leaves no room for transparency, so premultiplying may be skipped; a picture
  // wrongly called opaque would show its transparent pixels' colour.
  bool opaque;
  friend void PrintTo(const KnownPixels& c, std::ostream* out) { *out << c.file; }
};

Rgba Row(const std::vector<Rgba>& pixels, int x) { return pixels[static_cast<std::size_t>(x)]; }

// Red and green above, blue and white below. The borders at 8 fall on the edges of JPEG's 8 x 8
// blocks, so the lossy coding does not smear one colour into the next within a block.
Rgba Quadrant(int x, int y) {
  if (y < 8) return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
  return x < 8 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
}

class DecodeKnownPixels : public testing::TestWithParam<KnownPixels> {};

TEST_P(DecodeKnownPixels, EveryPixel) {
  const KnownPixels& c = GetParam();
  const DecodeResult result = Engine::DecodeImage(ImageTest::ReadFixture(c.file), c.file);
  // Must stop the test here: a failed decode carries the fallback picture, whose size and pixels
  // would only add misleading failures.
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.image.width, c.width);
  ASSERT_EQ(result.image.height, c.height);
  ASSERT_TRUE(result.image.Consistent());
  EXPECT_FALSE(result.image.premultiplied);
  EXPECT_EQ(result.image.opaque, c.opaque);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const Rgba got = result.image.PixelAt(x, y);
      const Rgba want = c.expected(x, y);
      for (std::size_t ch = 0; ch < 4; ++ch) {
        // The bytes are promoted to int before subtracting, so the difference can be negative.
        // With a tolerance of 3, 252 passes for 255 and 251 does not.
        EXPECT_LE(std::abs(got[ch] - want[ch]), c.tolerance)
            << "pixel " << x << "," << y << " channel " << ch << ": " << int(got[ch]) << " for " << int(want[ch]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecodeKnownPixels,
    testing::Values(
        KnownPixels{"rgba.png", 3, 2,
                    [](int x, int y) {
                      // The colour under zero alpha is kept: straight alpha is what decoders give.
                      const std::vector<Rgba> top{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}};
                      // The first pixel would show premultiplying: at alpha 40 its colour {10, 20,
                      // 30} would shrink to about {2, 3, 5}.
                      const std::vector<Rgba> bottom{{10, 20, 30, 40}, {200, 100, 50, 255}, {255, 255, 255, 255}};
                      return Row(y == 0 ? top : bottom, x);
                    },
                    0, false},
        KnownPixels{"palette_trns.png", 4, 1,
                    [](int x, int) {
                      // The transparent first entry must keep its red, and the half transparent
                      // second one its 128 of green.
                      return Row({{255, 0, 0, 0}, {0, 128, 0, 128}, {0, 0, 255, 255}, {9, 8, 7, 255}}, x);
                    },
                    0, false},
        KnownPixels{"grey4.png", 4, 1,
                    [](int x, int) {
                      // Gives 0, 85, 170 and 255, so the samples must be stretched over the full
                      // range with both ends exact.
                      const auto v = static_cast<std::uint8_t>(x * 85);
                      return Rgba{v, v, v, 255};
                    },
                    0, true},
        KnownPixels{"grey_trns.png", 2, 1,
                    [](int x, int) { return x == 0 ? Rgba{77, 77, 77, 0} : Rgba{78, 78, 78, 255}; }, 0, false},
        KnownPixels{"rgb16.png", 2, 1,
                    [](int x, int) { return x == 0 ? Rgba{0x12, 0xC0, 0x40, 255} : Rgba{255, 0, 0x80, 255}; }, 0, true},
        KnownPixels{"grey_alpha16.png", 2, 1,
                    [](int x, int) { return x == 0 ? Rgba{0x40, 0x40, 0x40, 255} : Rgba{0xC0, 0xC0, 0xC0, 0x12}; },
                    0, false},
        KnownPixels{"interlaced.png", 9, 7,
                    [](int x, int y) {
                      // Red depends on x alone and green on y alone, and neither wraps (at most
                      // 160 and 120), so no two pixels are equal and a row or column put in the
                      // wrong place is noticed.
                      return Rgba{static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20),
                                  static_cast<std::uint8_t>(x * y), 255};
                    },
                    0, true},
        KnownPixels{"quadrants.jpg", 16, 16, Quadrant, 3, true},
        KnownPixels{"quadrants_progressive.jpg", 16, 16, Quadrant, 3, true},
        KnownPixels{"grey.jpg", 16, 8,
                    [](int x, int) {
                      const std::uint8_t v = x < 8 ? 64 : 192;
                      return Rgba{v, v, v, 255};
                    },
                    2, true}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "rgba.png"
      // becomes "rgba_png".
      std::string name = info.param.file;
      for (char& ch : name) {
        if (ch == '.') ch = '_';
      }
      return name;
    });

// A PNG whose compressed data is damaged while every chunk checksum still holds, so the fault
// reaches the inflater rather than the checksum test.
Bytes CorruptDeflate() {
  Bytes png = ImageTest::ReadFixture("interlaced.png");
  const std::size_t idat = ImageTest::FindChunk(png, "IDAT");
  // FindChunk gives the chunk's length field; 8 more bytes skip length and type. The first ten
  // data bytes stay whole, which keeps the zlib header valid, and the next twenty are changed: XOR
  // with a nonzero value alters each one.
  for (std::size_t i = 10; i < 30; ++i) png[idat + 8 + i] ^= 0x5A;
  ImageTest::FixChunkCrc(png, idat);
  return png;
}

// Works on its own copy, so the fixture passed in is left as it was. The offset must lie inside
// the bytes, as nothing checks it.
Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// The entropy-coded data of a JPEG overwritten with bytes that are no valid Huffman codes.
Bytes CorruptScan() {
  Bytes jpeg = ImageTest::ReadFixture("quadrants.jpg");
  // Starts behind the two-byte start marker and looks for FF DA, the start of the scan.
  for (std::size_t at = 2; at + 1 < jpeg.size(); ++at) {
    if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA) {
      // The two-byte length behind the marker counts itself but not the marker. A length of 12
      // therefore puts the first coded byte at at + 14.
      const std::size_t data = at + 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
      // Leaves the first four coded bytes and the two-byte end marker alone. Inside the run each
      // 0xFF is followed by 0x00, which JPEG reads as a data byte and not as a marker, so the
      // decoder stays in the scan instead of finding an early end.
      for (std::size_t i = data + 4; i + 2 < jpeg.size(); ++i) jpeg[i] = (i % 3 == 0) ? 0xFF : 0x00;
      break;
    }
  }
  return jpeg;
}

struct BadInput {
  const char* name;
  Bytes bytes;
  const char* reason;  // part of the message
  // Rows that give no limits use the decoder's defaults; the lowered ones let a small good picture
  // be refused for its size.
  DecodeLimits limits = {};
  friend void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }
};

class DecodeBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(DecodeBadInput, FallbackAndLoggedErrorNamingTheFile) {
  const BadInput& c = GetParam();
  // Only a label for the messages: the bytes are passed in directly and no file of this name is
  // opened.
  const std::string file = std::string("images/") + c.name;
  Engine::Log::Capture log;
  const DecodeResult result = Engine::DecodeImage(c.bytes, file, c.limits);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.error.find(file), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  // One failure gives one line, so a decoder library's own complaints must not be logged beside
  // it.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("error: cannot decode the image " + file)) << log.Lines()[0];
  EXPECT_EQ(result.image.width, Engine::kFallbackImageSide);
  // The fallback is opaque magenta.
  EXPECT_EQ(result.image.PixelAt(0, 0), (Rgba{255, 0, 255, 255}));
}

// The size rows reach different checks. 100000 a side breaks the side limit; 16000 a side is
// within 16384 but makes 256 million pixels, over the count; 3000 x 3000 passes both and fails
// because the file is too short for it. With the lowered limits, the 3 x 2 PNG is one pixel too
// wide for 2 x 2, and the 16 x 16 JPEG breaks only the width of 8 x 64.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeBadInput,
    testing::Values(
        BadInput{"Empty", {}, "empty"},
        BadInput{"Text", {'h', 'e', 'l', 'l', 'o'}, "neither a PNG nor a JPEG"},
        BadInput{"PngSignatureOnly", ImageTest::Cut(ImageTest::ReadFixture("rgba.png"), 8), "cut short"},
        BadInput{"PngCutInTheData", ImageTest::Cut(ImageTest::ReadFixture("interlaced.png"), 60), "damaged PNG: end of stream"},
        BadInput{"PngCutInTheHeaderChecksum", ImageTest::Cut(ImageTest::ReadFixture("rgba.png"), 30), "damaged PNG"},
        BadInput{"PngBadHeaderChecksum", WithByte(ImageTest::ReadFixture("rgba.png"), 30, 0), "invalid chunk checksum"},
        BadInput{"PngBadBitDepth", [] {
                   // Offset 24 is the bit depth: 8 bytes of signature, 8 of chunk length and type,
                   // then 4 each of width and height.
                   Bytes png = WithByte(ImageTest::ReadFixture("rgba.png"), 24, 7);
                   // The header chunk starts at 8, right behind the signature. Without a new
                   // checksum the decoder would stop at that and never look at the depth.
                   ImageTest::FixChunkCrc(png, 8);
                   return png;
                 }(), "invalid bit depth"},
        BadInput{"PngCorruptDeflate", CorruptDeflate(), "IDAT stream error"},
        BadInput{"PngHundredThousandSquare", ImageTest::PngWithSize(ImageTest::ReadFixture("rgba.png"), 100000, 100000),
                 "claims 100000 x 100000 pixels, more than the 16384 x 16384 allowed"},
        BadInput{"PngOverThePixelCount", ImageTest::PngWithSize(ImageTest::ReadFixture("rgba.png"), 16000, 16000),
                 "pixels allowed"},
        BadInput{"PngClaimsMoreThanItsData", ImageTest::PngWithSize(ImageTest::ReadFixture("rgba.png"), 3000, 3000),
                 "far too short for the 3000 x 3000 pixels"},
        BadInput{"PngOverALoweredLimit", ImageTest::ReadFixture("rgba.png"), "more than the 2 x 2 allowed", {2, 2}},
        BadInput{"JpegStartOnly", {0xFF, 0xD8, 0xFF}, "JPEG header is cut short"},
        BadInput{"JpegCutInTheScan", ImageTest::Cut(ImageTest::ReadFixture("quadrants.jpg"), 640), "Premature end"},
        BadInput{"JpegProgressiveCut", ImageTest::Cut(ImageTest::ReadFixture("quadrants_progressive.jpg"), 300),
                 "Premature end"},
        BadInput{"JpegCorruptScan", CorruptScan(), "Corrupt JPEG data"},
        BadInput{"JpegAbsurdSize", ImageTest::JpegWithSize(ImageTest::ReadFixture("quadrants.jpg"), 65000, 65000),
                 "claims 65000 x 65000 pixels"},
        BadInput{"JpegClaimsMoreThanItsData", ImageTest::JpegWithSize(ImageTest::ReadFixture("grey.jpg"), 5000, 5000),
                 "far too short for the 5000 x 5000 pixels"},
        BadInput{"JpegOverALoweredLimit", ImageTest::ReadFixture("quadrants.jpg"), "more than the 8 x 64 allowed",
                 {8, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeImage, ContentDecidesTheFormatNotTheName) {
  // JPEG bytes under a .png name: a decoder choosing by extension would fail here.
  const DecodeResult result = Engine::DecodeImage(ImageTest::ReadFixture("quadrants.jpg"), "bg01.png");
  EXPECT_TRUE(result.Ok()) << result.error;
}

TEST(DecodeImage, TryDecodeLogsNothing) {
  Engine::Log::Capture log;
  const DecodeResult result = Engine::TryDecodeImage(Bytes{1, 2, 3}, "x.png");
  // The failure is still reported in the result; only the log stays empty.
  EXPECT_FALSE(result.Ok());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(DecodeImage, MissingFileGivesTheFallback) {
  const DecodeResult result = Engine::MissingImage("images/gone.png");
  EXPECT_EQ(result.error, "cannot read the image images/gone.png: no such file");
  EXPECT_EQ(result.image.width, Engine::kFallbackImageSide);
}

}  // namespace
