/*
 * Checks text layout and drawing with real glyphs from two installed fonts, while a recording
 * renderer stands in for the graphics device. The first tests parse rich text, lay it out in a box
 * 200 units high and inspect the placed glyphs: their colour, line, outline and character index.
 * The later ones put a text component on a canvas, render it into a draw list that is kept between
 * frames, and inspect the quads and the damaged region.
 */
#include "engine/text/text_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "font_fixtures.h"
#include "engine/render/recording_renderer.h"

namespace Engine::Text {
namespace {

using Testing::kIpaGothic;
using Testing::kVlGothic;
using UI::LocalRect;
using UI::TextAnchor;
using UI::TextLayoutResult;

const Color kRed{1, 0, 0, 1};
constexpr float kSize = 20;

class TextEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ADVPLAY_REQUIRE_FONTS(kIpaGothic, kVlGothic);
    engine = std::make_unique<TextEngine>(renderer, Testing::LoadFonts({kIpaGothic, kVlGothic}));
  }
  TextLayoutResult Lay(std::string_view text, float width, TextAnchor anchor = TextAnchor::UpperLeft,
                       float outline = 0) {
    return engine->Lay(UI::RichText::Parse(text), {kSize, 1, anchor, outline}, LocalRect{{0, 0}, {width, 200}});
  }
  // Which line (0 at the top) a glyph sits on, from its box's middle.
  static int LineOf(const UI::PlacedGlyph& glyph) {
    // Heights grow upward from the bottom of the 200-unit box, so 200 minus the middle is the
    // distance from the top, and dividing by the line height gives the line. This holds only for
    // text anchored at the top.
    const float middle = glyph.box.min.y + glyph.box.size.y / 2;
    return static_cast<int>(std::floor((200 - middle) / UI::TextLayout::LineHeight(kSize, 1)));
  }
  // Searches by character index, which differs from the position in the list once a character such
  // as a newline has no glyph. A miss records a failure and returns the first glyph so that the
  // test can go on, which needs a list that is not empty. The reference points into the result
  // passed in, so that result must outlive it.
  const UI::PlacedGlyph& GlyphAt(const TextLayoutResult& result, int index) {
    for (const UI::PlacedGlyph& glyph : result.glyphs) {
      if (glyph.index == index) return glyph;
    }
    ADD_FAILURE() << "no glyph for character " << index;
    return result.glyphs.front();
  }

  Testing::RecordingRenderer renderer;
  std::unique_ptr<TextEngine> engine;
};

TEST_F(TextEngineTest, ColourRunsKeepTheirColourOnRealGlyphs) {
  const TextLayoutResult result = Lay("今日は<color=#FF0000>晴れ</color>。", 400);
  // The tags are not characters: 今日は晴れ。 counts 6, with 晴 and れ at indices 3 and 4.
  EXPECT_EQ(result.characterCount, 6);
  EXPECT_EQ(result.lineCount, 1);
  ASSERT_EQ(result.glyphs.size(), 6u);
  for (const UI::PlacedGlyph& glyph : result.glyphs) {
    EXPECT_TRUE(glyph.texture.Valid());
    // Glyphs outside the run hold no colour at all, rather than a copy of the default one.
    EXPECT_EQ(glyph.color.has_value(), glyph.index == 3 || glyph.index == 4) << glyph.index;
    EXPECT_GE(glyph.box.min.x, 0);
  }
  EXPECT_EQ(result.glyphs[3].color, kRed);
  EXPECT_LT(result.glyphs[2].box.min.x, result.glyphs[3].box.min.x);
}

// The narrow box would put 。 at a line start if the text were cut where it is full.
TEST_F(TextEngineTest, BreaksLinesByTheJapaneseRules) {
  // Five characters fit a line, so the text falls into 今日は晴, れ。明日も and 晴れ。, which puts れ at index
  // 4 on the second line.
  const TextLayoutResult result = Lay("今日は晴れ。明日も晴れ。", kSize * 5);
  EXPECT_EQ(result.lineCount, 3);
  EXPECT_EQ(LineOf(GlyphAt(result, 5)), LineOf(GlyphAt(result, 4)));  // 。 stays with れ
  EXPECT_EQ(LineOf(GlyphAt(result, 4)), 1);                          // れ moved down with it
  // Both glyphs open a line, but their boxes start where their shapes do, hence the tolerance.
  EXPECT_NEAR(GlyphAt(result, 4).box.min.x, GlyphAt(result, 0).box.min.x, 3);
}

TEST_F(TextEngineTest, AColourRunBrokenAcrossLinesStaysColouredAndTagless) {
  const TextLayoutResult result = Lay("あ<color=#FF0000>いうえおかきく</color>け\nこ", kSize * 4);
  // The newline counts as a character, which puts こ at index 10. Four to a line gives あいうえ, おかきく,
  // け and こ.
  EXPECT_EQ(result.characterCount, 11);
  EXPECT_EQ(result.lineCount, 4);
  for (const UI::PlacedGlyph& glyph : result.glyphs) {
    EXPECT_EQ(glyph.color.has_value(), glyph.index >= 1 && glyph.index <= 7) << glyph.index;
  }
  EXPECT_EQ(LineOf(GlyphAt(result, 10)), 3);  // after the newline, on a line of its own
}

TEST_F(TextEngineTest, CentredLinesSitInTheMiddle) {
  const TextLayoutResult result = Lay("あいう", 300, TextAnchor::UpperCenter);
  ASSERT_EQ(result.glyphs.size(), 3u);
  const float left = result.glyphs.front().box.min.x;
  const float right = result.glyphs.back().box.Max().x;
  EXPECT_NEAR((left + right) / 2, 150, 3);
}

// Alignment moves each outline with its letter.
TEST_F(TextEngineTest, OutlinedGlyphsSurroundThePlainOnesWhereverTheLineSits) {
  for (const TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    const TextLayoutResult result = Lay("あ", 300, anchor, 2);
    ASSERT_EQ(result.glyphs.size(), 1u);
    const UI::PlacedGlyph& glyph = result.glyphs[0];
    ASSERT_TRUE(glyph.outlineTexture.Valid());
    EXPECT_LT(glyph.outlineBox.min.x, glyph.box.min.x) << static_cast<int>(anchor);
    EXPECT_LT(glyph.outlineBox.min.y, glyph.box.min.y) << static_cast<int>(anchor);
    EXPECT_GT(glyph.outlineBox.Max().x, glyph.box.Max().x) << static_cast<int>(anchor);
    EXPECT_GT(glyph.outlineBox.Max().y, glyph.box.Max().y) << static_cast<int>(anchor);
    // With an outline of 2 the right edge may move out by less than 4. A larger gap would mean
    // that the outline had been aligned apart from its letter.
    EXPECT_LT(glyph.outlineBox.Max().x - glyph.box.Max().x, 4) << static_cast<int>(anchor);
  }
}

TEST_F(TextEngineTest, CharactersTheFirstFontLacksDrawFromTheFallback) {
  const TextLayoutResult result = Lay("aĞb", 300);
  ASSERT_EQ(result.glyphs.size(), 3u);
  EXPECT_TRUE(result.glyphs[1].texture.Valid());
  EXPECT_GT(result.glyphs[1].box.size.y, kSize * 0.5f);  // a capital, not an empty box
}

TEST_F(TextEngineTest, ControlCharactersCountButDrawNothing) {
  const TextLayoutResult result = Lay("a\tb\r\nc", 300);
  // The tab, carriage return and newline take indices 1, 3 and 4 without a glyph, so c is the
  // third glyph but has index 5.
  EXPECT_EQ(result.characterCount, 6);
  EXPECT_EQ(result.lineCount, 2);
  ASSERT_EQ(result.glyphs.size(), 3u);
  EXPECT_EQ(result.glyphs[2].index, 5);
}

class ShapedTextDrawTest : public TextEngineTest {
 protected:
  // Gives the text a shaper of its own, so it draws real glyphs although the canvas has none. A
  // test about the canvas's shaper must clear this one first.
  UI::Text& MakeText(const std::string& value) {
    UI::Node& node = canvas.Root().CreateChild("Label");
    UI::RectPlacement placement;
    placement.sizeDelta = {400, 100};
    node.Transform().Placement(placement);
    UI::Text& text = node.AddComponent<UI::Text>();
    text.FontSize(kSize);
    text.Value(value);
    text.Shaper(engine.get());
    return text;
  }
  // The result refers to the quads of the one list that every call renders into, so finish with
  // it, or copy it, before drawing again.
  const std::vector<Render::Quad>& Draw() {
    canvas.Render(list);
    return list.Quads();
  }
  // Being a member of the derived fixture, the canvas is destroyed before the engine in the base,
  // to which its texts hold a pointer.
  UI::Canvas canvas;
  Render::DrawList list;
};

TEST_F(ShapedTextDrawTest, DrawsAtlasGlyphsOutlinesFirst) {
  UI::Text& text = MakeText("あ<color=#FF0000>い</color>");
  text.Outline(true);
  text.OutlineColor({0, 0, 1, 1});
  const auto& quads = Draw();
  // Two letters give four quads: both outlines at 0 and 1, then the letters at 2 and 3. Quads 0
  // and 2 therefore belong to the same あ, which makes their widths comparable below.
  ASSERT_EQ(quads.size(), 4u);
  for (const Render::Quad& quad : quads) EXPECT_TRUE(quad.texture.Valid());
  EXPECT_EQ(quads[0].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(quads[1].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(quads[3].color, kRed);
  EXPECT_GT(UI::DrawContext::Bounds(quads[0]).width, UI::DrawContext::Bounds(quads[2]).width);
  text.Outline(false);
  EXPECT_EQ(Draw().size(), 2u);
}

TEST_F(ShapedTextDrawTest, TextsWithoutAShaperOfTheirOwnUseTheCanvasOne) {
  UI::Text& text = MakeText("あい");
  text.Shaper(nullptr);
  ASSERT_EQ(Draw().size(), 2u);
  EXPECT_FALSE(list.Quads()[0].texture.Valid());  // the placeholder boxes
  canvas.TextShaper(engine.get());
  ASSERT_EQ(Draw().size(), 2u);
  EXPECT_TRUE(list.Quads()[0].texture.Valid());
  // Changing the canvas's shaper replaces the look of the text that relies on it, so the whole
  // frame counts as damaged.
  EXPECT_TRUE(list.FullDamage());
  canvas.TextShaper(nullptr);
  ASSERT_EQ(Draw().size(), 2u);
  EXPECT_FALSE(list.Quads()[0].texture.Valid());
}

// Revealing one more letter redraws that letter's box, not the whole text.
TEST_F(ShapedTextDrawTest, RevealDamagesOnlyTheNewGlyph) {
  UI::Text& text = MakeText("あいうえお");
  text.MaxVisibleCharacters(2);
  // This frame is the one the next is compared with; without it there would be no earlier picture
  // to limit the damage against.
  Draw();
  text.MaxVisibleCharacters(3);
  const auto& quads = Draw();
  ASSERT_EQ(quads.size(), 3u);
  ASSERT_TRUE(list.DamageRegion().has_value());
  EXPECT_FALSE(list.FullDamage());
  const Render::RectF third = UI::DrawContext::Bounds(quads[2]);
  EXPECT_EQ(*list.DamageRegion(), third);
}

}  // namespace
}  // namespace Engine::Text
