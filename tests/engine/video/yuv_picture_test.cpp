// The YUV to RGB rows the movie material uses: the primaries and the greys of each matrix and
// range come out as the colours they were encoded from, and the planes' layout for odd sizes.
#include "engine/video/yuv_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine::Video {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// As the shader computes it, on bytes.
Rgb Convert(YuvColor color, int y, int u, int v) {
  const YuvToRgbRows rows = YuvToRgb(color);
  const auto channel = [&](const Render::Vector4& row) {
    const float value = row.x * static_cast<float>(y) / 255.0f + row.y * static_cast<float>(u) / 255.0f +
                        row.z * static_cast<float>(v) / 255.0f + row.w;
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(rows[0]), channel(rows[1]), channel(rows[2])};
}

struct Case {
  const char* name;
  YuvColor color;
  int y, u, v;
  Rgb expected;
};

class YuvToRgbCases : public ::testing::TestWithParam<Case> {};

// The YUV values are what an encoder makes of the colour with that matrix and range, rounded;
// a wrong matrix moves a primary by 20 or more, a wrong range every grey by 18 or more.
TEST_P(YuvToRgbCases, GiveTheColourThatWasEncoded) {
  const Case& c = GetParam();
  const Rgb rgb = Convert(c.color, c.y, c.u, c.v);
  EXPECT_NEAR(rgb.r, c.expected.r, 3);
  EXPECT_NEAR(rgb.g, c.expected.g, 3);
  EXPECT_NEAR(rgb.b, c.expected.b, 3);
}

constexpr YuvColor kHd{YuvMatrix::Bt709, false};
constexpr YuvColor kSd{YuvMatrix::Bt601, false};
constexpr YuvColor kSdFull{YuvMatrix::Bt601, true};
constexpr YuvColor kHdFull{YuvMatrix::Bt709, true};
constexpr YuvColor kUhd{YuvMatrix::Bt2020, false};

INSTANTIATE_TEST_SUITE_P(
    Colours, YuvToRgbCases,
    ::testing::Values(Case{"Bt709Black", kHd, 16, 128, 128, {0, 0, 0}},
                      Case{"Bt709White", kHd, 235, 128, 128, {255, 255, 255}},
                      Case{"Bt709Grey", kHd, 126, 128, 128, {128, 128, 128}},
                      Case{"Bt709Red", kHd, 63, 102, 240, {255, 0, 0}},
                      Case{"Bt709Green", kHd, 173, 42, 26, {0, 255, 0}},
                      Case{"Bt709Blue", kHd, 32, 240, 118, {0, 0, 255}},
                      Case{"Bt601Red", kSd, 81, 90, 240, {255, 0, 0}},
                      Case{"Bt601Green", kSd, 145, 54, 34, {0, 255, 0}},
                      Case{"Bt601Blue", kSd, 41, 240, 110, {0, 0, 255}},
                      Case{"Bt601FullBlack", kSdFull, 0, 128, 128, {0, 0, 0}},
                      Case{"Bt601FullGrey", kSdFull, 128, 128, 128, {128, 128, 128}},
                      Case{"Bt601FullRed", kSdFull, 76, 85, 255, {255, 0, 0}},
                      Case{"Bt709FullGreen", kHdFull, 182, 30, 12, {0, 255, 0}},
                      Case{"Bt2020Red", kUhd, 74, 97, 240, {255, 0, 0}},
                      Case{"Bt2020Green", kUhd, 164, 47, 25, {0, 255, 0}},
                      // Below black and above white (a limited-range stream's foot and head
                      // room) clamp instead of wrapping.
                      Case{"BelowBlack", kHd, 0, 128, 128, {0, 0, 0}},
                      Case{"AboveWhite", kHd, 255, 128, 128, {255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YuvLayout, ChromaPlanesRoundUpForOddSizes) {
  const YuvLayout layout{5, 3};
  EXPECT_EQ(layout.ChromaWidth(), 3);
  EXPECT_EQ(layout.ChromaHeight(), 2);
  EXPECT_EQ(layout.UOffset(), 15u);
  EXPECT_EQ(layout.VOffset(), 21u);
  EXPECT_EQ(layout.TotalBytes(), 27u);
}

TEST(GuessMatrix, HdIsBt709AndSdBt601) {
  EXPECT_EQ(GuessMatrix(720), YuvMatrix::Bt709);
  EXPECT_EQ(GuessMatrix(1080), YuvMatrix::Bt709);
  EXPECT_EQ(GuessMatrix(576), YuvMatrix::Bt601);
  EXPECT_EQ(GuessMatrix(36), YuvMatrix::Bt601);
}

}  // namespace
}  // namespace Engine::Video
