/*
 * Covers text from three sides: parsing colour tags into runs, laying runs out as glyph boxes, and
 * drawing a label as quads. The parsing and alignment tests take their cases from tables, one test
 * per row. Layout tests call TextLayout directly and need no canvas. Drawing tests set up a Text
 * on a canvas, render it and read the quads back from a draw list that holds only the latest
 * render.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::Place;

// The name becomes the last part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
struct RichTextCase {
  std::string name;
  std::string text;
  // A run with {} as its colour is text outside any colour tag. Empty input gives no runs at all,
  // not one empty run.
  std::vector<TextRun> expected;
};

// Tags with six digits give an opaque colour, hence the alpha of 1 here.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

class RichTextTest : public ::testing::TestWithParam<RichTextCase> {};

// Whole vectors are compared, so where runs split or merge matters as much as their characters.
TEST_P(RichTextTest, SplitsIntoColouredRuns) { EXPECT_EQ(RichText::Parse(GetParam().text), GetParam().expected); }

// In Nested, closing the inner tag goes back to green for "d", so outer colours must be
// remembered. A tag that is unknown, malformed or closes nothing comes back as written within one
// plain run, while a valid tag left open colours everything to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichTextCase{"Plain", "plain", {{"plain", {}}}},
        RichTextCase{"Empty", "", {}},
        RichTextCase{"OneTag", "<color=#FF0000>red</color> rest", {{"red", kRed}, {" rest", {}}}},
        RichTextCase{"Nested",
                     "a<color=#00ff00>b<color=#0000FF>c</color>d</color>e",
                     {{"a", {}}, {"b", kGreen}, {"c", kBlue}, {"d", kGreen}, {"e", {}}}},
        RichTextCase{"Quoted", "<color=\"#00FF00\">x</color>", {{"x", kGreen}}},
        RichTextCase{"UnclosedRunsToTheEnd", "<color=#FF0000>abc", {{"abc", kRed}}},
        RichTextCase{"SameColourRunsMerge", "<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        RichTextCase{"NamedColourStaysAsText", "<color=red>x</color>", {{"<color=red>x</color>", {}}}},
        RichTextCase{"BadHexStaysAsText", "<color=#GG0000>x", {{"<color=#GG0000>x", {}}}},
        RichTextCase{"UnterminatedTagStaysAsText", "<color=#FF0000 x", {{"<color=#FF0000 x", {}}}},
        RichTextCase{"OtherTagsStayAsText", "<b>bold</b> a < b", {{"<b>bold</b> a < b", {}}}},
        RichTextCase{"StrayClosingStaysAsText", "a</color>b", {{"a</color>b", {}}}}),
    [](const auto& info) { return info.param.name; });

TEST(RichTextColor, ReadsSixOrEightHexDigits) {
  const auto withAlpha = RichText::ParseColor("#FF000080");
  ASSERT_TRUE(withAlpha.has_value());
  EXPECT_NEAR(withAlpha->a, 128.0 / 255, 1e-6);
  // The last two digits are blue: ef is 14 * 16 + 15 = 239. Lower-case digits count as well.
  EXPECT_EQ(RichText::ParseColor("#abcdef")->b, 239.0f / 255);
  // Five digits are refused, and so are six without the leading #.
  EXPECT_FALSE(RichText::ParseColor("#12345").has_value());
  EXPECT_FALSE(RichText::ParseColor("123456").has_value());
  EXPECT_EQ(RichText::Strip("<color=#FF0000>あ</color>い"), "あい");
}

// The box starts at the origin with y upwards, so its top edge lies at y = height.
LocalRect Box(float width, float height) { return {{0, 0}, {width, height}}; }

TEST(TextLayoutPlaceholder, CountsCharactersAndSizesWideOnesFullWidth) {
  const TextLayoutResult result = TextLayout::Lay({{"あa b", {}}}, 20, 1, TextAnchor::UpperLeft, Box(200, 100));
  EXPECT_EQ(result.characterCount, 4);  // the space counts, it just shows nothing
  ASSERT_EQ(result.glyphs.size(), 3u);
  // The advances are exactly 2 to 1, so this strict check needs the narrow glyph's box to be less
  // than half as wide as the full-width one.
  EXPECT_GT(result.glyphs[0].box.size.x, result.glyphs[1].box.size.x * 2);
  // Positions in the glyph list and character indices drift apart at the space: "b" is the third
  // glyph but character 3.
  EXPECT_EQ(result.glyphs[2].index, 3);
  // "あ" advances 20, "a" and " " 10 each.
  EXPECT_NEAR(result.glyphs[2].box.min.x - result.glyphs[0].box.min.x, 40, 1e-4);
}

TEST(TextLayoutPlaceholder, BreaksAtNewlinesAndWhereTheBoxIsFull) {
  // Each letter advances 10, so five fit into 50 and "f", glyph 5, starts the second line.
  const TextLayoutResult wrapped = TextLayout::Lay({{"abcdefgh", {}}}, 20, 1, TextAnchor::UpperLeft, Box(50, 100));
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_NEAR(wrapped.glyphs[5].box.min.x, wrapped.glyphs[0].box.min.x, 1e-4);
  // With y upwards the earlier line has the larger y, so the difference is positive.
  EXPECT_NEAR(wrapped.glyphs[0].box.min.y - wrapped.glyphs[5].box.min.y, TextLayout::LineHeight(20, 1), 1e-4);

  const TextLayoutResult broken = TextLayout::Lay({{"ab\ncd", {}}}, 20, 1, TextAnchor::UpperLeft, Box(500, 100));
  EXPECT_EQ(broken.lineCount, 2);
  // The newline uses up index 2 without making a glyph, so the third glyph, "c", is character 3.
  EXPECT_EQ(broken.glyphs[2].index, 3);
  EXPECT_NEAR(broken.glyphs[2].box.min.x, broken.glyphs[0].box.min.x, 1e-4);
}

// UpperRight, for example: the 20-wide glyph ends at 200, so its centre is at 190; the 25-high
// line hangs from 100, so its centre is at 87.5.
struct AlignmentCase {
  TextAnchor anchor;
  float centreX, centreY;  // of a single full-width glyph in a 200 x 100 box, y upwards
};

class TextAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(TextAlignmentTest, PlacesTheLineInTheBox) {
  const TextLayoutResult result = TextLayout::Lay({{"あ", {}}}, 20, 1, GetParam().anchor, Box(200, 100));
  ASSERT_EQ(result.glyphs.size(), 1u);
  const LocalRect& box = result.glyphs[0].box;
  EXPECT_NEAR(box.min.x + box.size.x / 2, GetParam().centreX, 1e-3);
  EXPECT_NEAR(box.min.y + box.size.y / 2, GetParam().centreY, 1e-3);
}

// A shaper's outlined variant sits where its glyph sits, whatever the alignment.
TEST_P(TextAlignmentTest, MovesTheOutlineWithItsGlyph) {
  TextLayoutResult result;
  PlacedGlyph glyph;
  glyph.box = LocalRect{{0, 75}, {20, 20}};
  // The outline reaches 2 units past the glyph on each side. Its absolute place changes with the
  // anchor, so only the offset of -2 is checked after aligning.
  glyph.outlineBox = LocalRect{{-2, 73}, {24, 24}};
  result.glyphs.push_back(glyph);
  TextLayout::Align(result, {LineExtent{0, 20}}, 25, GetParam().anchor, Box(200, 100));
  const PlacedGlyph& placed = result.glyphs[0];
  EXPECT_FLOAT_EQ(placed.outlineBox.min.x - placed.box.min.x, -2);
  EXPECT_FLOAT_EQ(placed.outlineBox.min.y - placed.box.min.y, -2);
}

// A line is 25 high (1.25 x the font size) with the glyph's 20-unit cell in its middle.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlignmentTest,
                         ::testing::Values(AlignmentCase{TextAnchor::UpperLeft, 10, 87.5f},
                                           AlignmentCase{TextAnchor::UpperRight, 190, 87.5f},
                                           AlignmentCase{TextAnchor::MiddleCenter, 100, 50},
                                           AlignmentCase{TextAnchor::LowerCenter, 100, 12.5f},
                                           AlignmentCase{TextAnchor::LowerRight, 190, 12.5f}));

class TextDrawTest : public ::testing::Test {
 protected:
  // The label is wide enough to keep the short strings used here on one line.
  Text& MakeText(const std::string& value) {
    Text& text = Place(canvas.Root(), "Label", {0, 0}, {400, 100}).AddComponent<Text>();
    text.FontSize(20);
    text.Value(value);
    return text;
  }
  // The reference points into the list, which the next Draw fills anew; copy a quad to compare it
  // across draws.
  const std::vector<Render::Quad>& Draw() {
    canvas.Render(list);
    return list.Quads();
  }
  Canvas canvas;
  Render::DrawList list;
};

TEST_F(TextDrawTest, TagColoursKeepTheTextsAlphaSoFadesTakeThemAlong) {
  Text& text = MakeText("a<color=#FF0000>b</color>");
  text.Color({0, 0, 0, 0.5f});
  const auto& quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  // Untagged text takes the text's colour whole. The tag replaces red, green and blue, but its
  // alpha is multiplied: 1 * 0.5 = 0.5.
  EXPECT_EQ(quads[0].color, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(quads[1].color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(TextDrawTest, VisibleCharactersLimitWhatShowsWithoutMovingIt) {
  Text& text = MakeText("a b");
  EXPECT_EQ(Draw().size(), 2u);
  const Render::Quad first = list.Quads()[0];
  text.MaxVisibleCharacters(2);  // "a" and the space
  ASSERT_EQ(Draw().size(), 1u);
  // Hidden characters still take part in the layout, so "a" keeps its exact corners.
  EXPECT_EQ(list.Quads()[0].corners, first.corners);
  text.MaxVisibleCharacters(0);
  EXPECT_TRUE(Draw().empty());
  // Any negative limit is expected to read back as -1, which means no limit; 0 hides everything.
  text.MaxVisibleCharacters(-5);
  EXPECT_EQ(text.MaxVisibleCharacters(), -1);
  EXPECT_EQ(Draw().size(), 2u);
}

TEST_F(TextDrawTest, OutlineDrawsABiggerBoxBehindEachLetter) {
  Text& text = MakeText("ab");
  text.Outline(true);
  text.OutlineColor({0, 0, 1, 1});
  text.Color({1, 1, 1, 0.5f});
  const auto& quads = Draw();
  // Both outlines come before both letters, so no outline covers a neighbouring letter: quads 0
  // and 1 are outlines, 2 and 3 letters.
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].color, (Color{0, 0, 1, 0.5f}));
  const Render::RectF outline = DrawContext::Bounds(quads[0]);
  const Render::RectF letter = DrawContext::Bounds(quads[2]);
  EXPECT_LT(outline.x, letter.x);
  EXPECT_GT(outline.width, letter.width);
}

// A reveal hides the letters still to come with a tag alpha of 00: their outlines go too.
TEST_F(TextDrawTest, OutlineFadesWithItsLetter) {
  Text& text = MakeText("a<color=#FFFFFF80>b</color><color=#FFFFFF00>c</color>");
  text.Outline(true);
  text.OutlineColor({0, 0, 0, 1});
  const auto& quads = Draw();
  ASSERT_EQ(quads.size(), 4u) << "the outlines and letters of a and b only";
  // Quad 0 is the outline of "a" at full alpha, quad 1 that of "b", scaled by its tag's 0x80 =
  // 128.
  EXPECT_EQ(quads[0].color.a, 1.0f);
  EXPECT_NEAR(quads[1].color.a, 128 / 255.0f, 1e-3);
}

TEST_F(TextDrawTest, RichTextOffShowsTagsAsWritten) {
  Text& text = MakeText("<color=#FF0000>x</color>");
  EXPECT_EQ(text.CharacterCount(), 1);
  text.RichText(false);
  // As plain text the opening tag counts 15 characters, the letter 1 and the closing tag 8, which
  // makes 24.
  EXPECT_EQ(text.CharacterCount(), 24);
}

}  // namespace
}  // namespace Engine::UI
