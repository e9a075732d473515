/*
 * Shapes short strings with a TextShaper built on a Latin font and a Japanese fallback, and checks
 * the character index, face, glyph id and advance that come back. The fixture loads the fonts
 * before it builds the shaper from them, so the tests start with both ready.
 */
#include "engine/text/text_shaper.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"

namespace Engine::Text {
namespace {

using Testing::kDejaVuSans;
using Testing::kIpaGothic;

class TextShaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ADVPLAY_REQUIRE_FONTS(kDejaVuSans, kIpaGothic);
    fonts = Testing::LoadFonts({kDejaVuSans, kIpaGothic});
    ASSERT_NE(fonts, nullptr);
    shaper = std::make_unique<TextShaper>(*fonts);
  }
  // Declared before the shaper, which is built from a reference to this set, so it is destroyed
  // after it.
  std::unique_ptr<FontSet> fonts;
  std::unique_ptr<TextShaper> shaper;
};

// Multi-byte UTF-8 and a font change mid-run: each glyph still names its code point.
TEST_F(TextShaperTest, ClustersAreCharacterIndicesAcrossFallbackSegments) {
  const std::vector<ShapedGlyph> glyphs = shaper->Shape(std::string_view("aあ漢b"), 32);
  ASSERT_EQ(glyphs.size(), 4u);
  const int expectedFaces[] = {0, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(glyphs[static_cast<std::size_t>(i)].character, i);
    EXPECT_EQ(glyphs[static_cast<std::size_t>(i)].face, expectedFaces[i]);
    EXPECT_NE(glyphs[static_cast<std::size_t>(i)].glyphId, 0u) << "missing glyph at " << i;
  }
  // The gothic's kana are full width: one em at the pixel size.
  EXPECT_NEAR(glyphs[1].advance, 32.0f, 0.5f);
  EXPECT_GT(glyphs[0].advance, 8.0f);
  EXPECT_LT(glyphs[0].advance, 28.0f);
}

TEST_F(TextShaperTest, AdvancesScaleWithThePixelSize) {
  const float small = shaper->Shape(std::string_view("あ"), 16)[0].advance;
  const float large = shaper->Shape(std::string_view("あ"), 48)[0].advance;
  EXPECT_NEAR(large, small * 3, 1.0f);
  const FontMetrics metrics = shaper->Metrics(48);
  EXPECT_GT(metrics.ascender, 0);
  EXPECT_GT(metrics.descender, 0);
}

TEST_F(TextShaperTest, MalformedUtf8AndEmptyTextShapeSafely) {
  EXPECT_TRUE(shaper->Shape(std::string_view(""), 24).empty());
  // 0xFF never occurs in UTF-8 and 0xE3 opens a three-byte sequence that b does not continue. The
  // literal is split because b is a hex digit and would join the escape.
  const std::vector<ShapedGlyph> glyphs = shaper->Shape(std::string_view("a\xff\xe3" "b"), 24);
  ASSERT_EQ(glyphs.size(), 4u);  // each bad byte is one replacement character
  EXPECT_EQ(glyphs[3].character, 3);
}

}  // namespace
}  // namespace Engine::Text
