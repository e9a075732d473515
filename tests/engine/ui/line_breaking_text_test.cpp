#include "engine/ui/line_breaking_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

// Box rules at font size 20: a full-width letter is 20 units, a half-width one 10, so a
// 100-unit box holds five full-width letters.
constexpr float kSize = 20;
constexpr float kWidth = 100;

struct BreakCase {
  std::string name;
  std::string message;
  std::string expected;
};

class BoxLineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BoxLineBreakTest, InsertsBreaksWhereTheBoxesNeedThem) {
  const std::string broken = LineBreakingText::Break(nullptr, TextStyle{kSize}, kWidth, GetParam().message);
  EXPECT_EQ(broken, GetParam().expected);
  // Laid out in the same box, the broken text needs no break of its own.
  const TextLayoutResult laid =
      TextLayout::Lay(RichText::Parse(broken), kSize, 1, TextAnchor::UpperLeft, LocalRect{{0, 0}, {kWidth, 500}});
  EXPECT_EQ(laid.lineCount, 1 + std::count(broken.begin(), broken.end(), '\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxLineBreakTest,
    ::testing::Values(
        BreakCase{"FitsUnchanged", "あいうえお", "あいうえお"},
        BreakCase{"FullLine", "あいうえおかきくけこさ", "あいうえお\nかきくけこ\nさ"},
        BreakCase{"HalfWidthLetters", "abcdefghijkl", "abcdefghij\nkl"},
        // A naive break would begin the second line with the stop.
        BreakCase{"StopPullsItsLetterAlong", "あいうえお。かきく", "あいうえ\nお。かきく"},
        BreakCase{"SmallKanaStaysWithItsLetter", "あいうえきょう", "あいうえ\nきょう"},
        BreakCase{"OpeningBracketMovesDown", "あいうえ「かき」", "あいうえ\n「かき」"},
        BreakCase{"OwnBreaksKept", "あい\nうえおかきくけ", "あい\nうえおかき\nくけ"},
        BreakCase{"TagsAreNotMeasured", "あいう<color=#FF0000>えおか</color>き",
                  "あいう<color=#FF0000>えお\nか</color>き"},
        // Not a colour tag: its letters take room like any others.
        BreakCase{"BrokenTagIsMeasured", "<b>あいうえお", "<b>あいう\nえお"},
        BreakCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(LineBreakingText, ColouredRunAcrossABreakKeepsItsColourOnBothLines) {
  const std::string broken =
      LineBreakingText::Break(nullptr, TextStyle{kSize}, kWidth, "あいう<color=#FF0000>えおか</color>き");
  const std::vector<TextRun> runs = RichText::Parse(broken);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "えお\nか");
  EXPECT_EQ(runs[1].color, RichText::ParseColor("#FF0000"));
}

TEST(LineBreakingText, UsesTheElementsWidthAndFontSize) {
  Node root("Root");
  Node& node = Testing::Place(root, "Message", {0, 0}, {60, 100});
  Text& text = node.AddComponent<Text>();
  text.FontSize(30);
  EXPECT_EQ(LineBreakingText::Break(text, "<color=#FF0000>あい</color>うえ"), "<color=#FF0000>あい</color>\nうえ");
  text.RichText(false);  // tags are letters then, and measured: four half-width letters a line
  EXPECT_EQ(LineBreakingText::Break(text, "<color=#F>あ"), "<col\nor=#\nF>あ");
}

TEST(RichTextTags, ListsWhatParseConsumes) {
  const std::string text = "a<color=#FF0000>b</color></color><color=red>c";
  const std::vector<RichTag> tags = RichText::Tags(text);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].begin, 1u);
  EXPECT_EQ(tags[0].length, 15u);
  EXPECT_TRUE(tags[0].color.has_value());
  EXPECT_EQ(tags[1].begin, 17u);
  EXPECT_FALSE(tags[1].color.has_value());
  EXPECT_EQ(RichText::Strip(text), "ab</color><color=red>c");
}

struct CutCase {
  const char* name;
  const char* broken;
  int maxLines;
  const char* expected;
};

class LineBreakingCutTest : public testing::TestWithParam<CutCase> {};

TEST_P(LineBreakingCutTest, KeepsWhatFitsAndEndsWithAnEllipsis) {
  const CutCase& c = GetParam();
  EXPECT_EQ(LineBreakingText::CutToLines(c.broken, c.maxLines), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakingCutTest,
    testing::Values(CutCase{"FitsAsItIs", "一行目\n二行目", 2, "一行目\n二行目"},
                    CutCase{"ThirdLineGoes", "一行目\n二行目\n三行目", 2, "一行目\n二行…"},
                    CutCase{"OneLine", "あいう\nえお", 1, "あい…"},
                    // A coloured run cut open is closed, so the tag never shows as text.
                    CutCase{"OpenRunIsClosed", "あ<color=#FF0000>いう\nえ</color>お", 1,
                            "あ<color=#FF0000>い</color>…"},
                    CutCase{"TagAfterTheLastLetterStays", "<color=#FF0000>あい</color>\nう", 1,
                            "<color=#FF0000>あ</color>…"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::UI
