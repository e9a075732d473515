// Picture sizes read from PNG and JPEG headers, and headers that are cut short or lie.
#include "engine/core/image_size.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds just the first 24 bytes: the signature, the length and type of the header chunk, then the
// two sizes.
Bytes Png(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height}) {
    // PNG stores numbers with the highest byte first, so 1280 is written as 00 00 05 00.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  return b;
}

// SOI, an APP0 segment of 16 bytes, then a baseline frame header.
Bytes Jpeg(std::uint8_t frameMarker) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  // The segment length of 16 includes its own two bytes, so 14 more follow. A reader that skips
  // the wrong number misses the frame header.
  b.resize(b.size() + 14, 0);
  // Height comes before width: 01 E0 is 480 and 02 80 is 640.
  const Bytes frame = {0xFF, frameMarker, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80};
  b.insert(b.end(), frame.begin(), frame.end());
  return b;
}

struct SizeCase {
  const char* name;
  Bytes bytes;
  std::optional<std::pair<int, int>> expected;
};

class ImageSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(ImageSizes, Read) {
  const auto size = Engine::ReadImageSize(GetParam().bytes);
  ASSERT_EQ(size.has_value(), GetParam().expected.has_value());
  if (size) EXPECT_EQ(std::make_pair(size->width, size->height), *GetParam().expected);
}

Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// Cutting the PNG to 20 bytes leaves the width but no height, and cutting the JPEG to 26 splits
// its height in two. A width of 0x80000000 does not fit a positive int. Marker C4 lies among the
// frame markers but announces Huffman tables, so the size-like bytes behind it must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Headers, ImageSizes,
    testing::Values(SizeCase{"Png", Png(1280, 720), std::make_pair(1280, 720)},
                    SizeCase{"PngCutShort", Cut(Png(1280, 720), 20), std::nullopt},
                    SizeCase{"PngZeroWidth", Png(0, 720), std::nullopt},
                    SizeCase{"PngTooWide", Png(0x80000000u, 720), std::nullopt},
                    SizeCase{"JpegBaseline", Jpeg(0xC0), std::make_pair(640, 480)},
                    SizeCase{"JpegProgressive", Jpeg(0xC2), std::make_pair(640, 480)},
                    SizeCase{"JpegHuffmanTableIsNotAFrame", Jpeg(0xC4), std::nullopt},
                    SizeCase{"JpegCutInTheFrame", Cut(Jpeg(0xC0), 26), std::nullopt},
                    SizeCase{"Empty", Bytes{}, std::nullopt},
                    SizeCase{"Text", Bytes{'h', 'e', 'l', 'l', 'o'}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
