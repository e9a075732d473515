/*
 * Drives a glyph atlas over one installed font with a renderer that records uploads and textures,
 * so that packing, pixel contents and page turnover can be read back as plain data. Each test
 * turns a character into a glyph id through the shaper, asks its own atlas for that glyph at some
 * size and stroke, and compares the returned metrics with what the renderer recorded.
 */
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include "engine/text/text_shaper.h"
#include "font_fixtures.h"
#include "engine/render/recording_renderer.h"

namespace Engine::Text {
namespace {

using Testing::kIpaGothic;

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ADVPLAY_REQUIRE_FONTS(kIpaGothic);
    fonts = Testing::LoadFonts({kIpaGothic});
    ASSERT_NE(fonts, nullptr);
    shaper = std::make_unique<TextShaper>(*fonts);
  }
  // Takes the first glyph of the shaped text, so the character must yield at least one. The id
  // belongs to the font and not to the size: the tests also use it at 48 and 200 pixels.
  std::uint32_t GlyphOf(std::string_view character) { return shaper->Shape(character, 32)[0].glyphId; }

  Testing::RecordingRenderer renderer;
  std::unique_ptr<FontSet> fonts;
  std::unique_ptr<TextShaper> shaper;
};

bool Overlap(const Render::RectI& a, const Render::RectI& b) {
  // Edges that only touch do not overlap: a region ending at x = 10 and one starting at x = 10
  // fail the strict comparison.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(GlyphAtlasTest, RasterisesEachGlyphOnceIntoItsOwnPlace) {
  GlyphAtlas atlas(renderer, *fonts, 256);
  const AtlasGlyph a = atlas.Glyph(0, GlyphOf("あ"), 32, 0);
  const AtlasGlyph again = atlas.Glyph(0, GlyphOf("あ"), 32, 0);
  atlas.Glyph(0, GlyphOf("い"), 32, 0);
  atlas.Glyph(0, GlyphOf("あ"), 48, 0);  // another size is another picture
  // Four requests make three uploads, as the repeated あ at 32 pixels is already on the page.
  ASSERT_EQ(renderer.uploads.size(), 3u);
  EXPECT_EQ(again.uv, a.uv);
  for (std::size_t i = 0; i < renderer.uploads.size(); ++i) {
    for (std::size_t j = i + 1; j < renderer.uploads.size(); ++j) {
      EXPECT_FALSE(Overlap(renderer.uploads[i].region, renderer.uploads[j].region)) << i << " and " << j;
    }
  }
  EXPECT_GT(a.width, 16);
  EXPECT_GT(a.top, 16);
  EXPECT_NEAR(a.uv.width * 256, static_cast<float>(a.width), 1e-3);
}

TEST_F(GlyphAtlasTest, GlyphsAreCoverageOnAOneBytePage) {
  GlyphAtlas atlas(renderer, *fonts, 256);
  const AtlasGlyph glyph = atlas.Glyph(0, GlyphOf("漢"), 32, 0);
  const auto& page = renderer.textures.at(glyph.texture.index);
  EXPECT_TRUE(page.coverage);
  ASSERT_EQ(page.pixels.size(), 256u * 256u);
  int inked = 0;
  for (const std::uint8_t value : page.pixels) inked += value > 128;
  EXPECT_GT(inked, 100);
}

TEST_F(GlyphAtlasTest, OutlineIsTheGlyphWidenedByTheStroke) {
  GlyphAtlas atlas(renderer, *fonts, 256);
  const AtlasGlyph plain = atlas.Glyph(0, GlyphOf("あ"), 32, 0);
  const AtlasGlyph outlined = atlas.Glyph(0, GlyphOf("あ"), 32, 3);
  EXPECT_NE(outlined.uv, plain.uv);
  // A stroke of 3 widens the glyph on both sides, so the width grows by 6, while left and top each
  // move outward by 3. The tolerances allow for rounding to whole pixels.
  EXPECT_NEAR(outlined.width, plain.width + 6, 2);
  EXPECT_NEAR(outlined.left, plain.left - 3, 1);
  EXPECT_NEAR(outlined.top, plain.top + 3, 1);
}

TEST_F(GlyphAtlasTest, ANewPageOpensWhenOneIsFullAndSpacesTakeNone) {
  // Eight kana in full 32-pixel squares would need 8192 pixels, twice the 4096 of one 64 by 64
  // page.
  GlyphAtlas atlas(renderer, *fonts, 64);
  const AtlasGlyph space = atlas.Glyph(0, GlyphOf(" "), 32, 0);
  EXPECT_FALSE(space.texture.Valid());
  EXPECT_EQ(atlas.PageCount(), 0);
  const char* const kana[] = {"あ", "い", "う", "え", "お", "か", "き", "く"};
  std::vector<AtlasGlyph> glyphs;
  for (const char* k : kana) glyphs.push_back(atlas.Glyph(0, GlyphOf(k), 32, 0));
  EXPECT_GT(atlas.PageCount(), 1);
  EXPECT_NE(glyphs.front().texture, glyphs.back().texture);
  for (const AtlasGlyph& glyph : glyphs) EXPECT_TRUE(glyph.texture.Valid());
  // Too big for any page: left out, not drawn over other glyphs.
  EXPECT_FALSE(atlas.Glyph(0, GlyphOf("あ"), 200, 0).texture.Valid());
}

}  // namespace
}  // namespace Engine::Text
