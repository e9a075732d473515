/*
 * Splits messages into plain letters and the colours their tags gave them, and writes letters back
 * as tagged text. The table of cases covers the splitting. The first writer case reads its output
 * back with the engine's own rich text parser, so both sides must agree on what a tag is.
 */
#include "text_sound/color_tag_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/rich_text.h"

namespace ADV::Manager {
namespace {

struct StripCase {
  std::string name;
  std::string message;
  std::string text;
  std::map<int, std::string> colors;
};

class ColorTagStripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(ColorTagStripTest, RecordsEachTaggedLetterByCodePoint) {
  const ColorTagText::Stripped stripped = ColorTagText::Strip(GetParam().message);
  EXPECT_EQ(stripped.text, GetParam().text);
  EXPECT_EQ(stripped.colors, GetParam().colors);
}

// A tag that is not part of a well-formed pair stays as letters and counts in the indices. In the
// nested case the outer opening tag takes letters 0 to 14 and a is 15, so the blue b is 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTagStripTest,
    ::testing::Values(
        StripCase{"NoTags", "あいう", "あいう", {}},
        // Indices count letters of the stripped text, not bytes, across several pairs.
        StripCase{"TwoPairs", "あ<color=#FF0000>いう</color>え<color=#00ff00>お</color>", "あいうえお",
                  {{1, "#FF0000"}, {2, "#FF0000"}, {4, "#00ff00"}}},
        StripCase{"RunAcrossALineBreak", "<color=#FF0000>あ\nい</color>", "あ\nい",
                  {{0, "#FF0000"}, {1, "#FF0000"}, {2, "#FF0000"}}},
        StripCase{"EmptyPair", "a<color=#FF0000></color>b", "ab", {}},
        StripCase{"WrongDigitCountStays", "<color=#FF00>a</color>", "<color=#FF00>a</color>", {}},
        StripCase{"UnclosedStays", "<color=#FF0000>a", "<color=#FF0000>a", {}},
        StripCase{"OuterOfNestedStays", "<color=#FF0000>a<color=#0000FF>b</color></color>",
                  "<color=#FF0000>ab</color>", {{16, "#0000FF"}}}),
    [](const auto& info) { return info.param.name; });

TEST(ColorTagTextWriters, ALetterLessThanSignNeverOpensATag) {
  std::string out;
  ColorTagText::AppendColored(out, "#112233C0", "a<color=#FF0000>b");
  ColorTagText::AppendBare(out, "#112233", "<");
  // These letters would complete a tag if the < before them had been written plainly; its run
  // would have red 0 instead of 0x11.
  out += "color=#00FF00>c";
  EXPECT_EQ(Engine::UI::RichText::Strip(out), "a<color=#FF0000>b<color=#00FF00>c");
  for (const Engine::UI::TextRun& run : Engine::UI::RichText::Parse(out)) {
    if (run.color) EXPECT_FLOAT_EQ(run.color->r, 0x11 / 255.0f) << run.text;
  }
}

TEST(ColorTagTextWriters, HexTruncatesEachChannel) {
  // 0.54 * 255 is 137.7 and gives 0x89; 0.3 * 255 is 76.5 and gives 0x4C, where rounding would
  // give 0x4D. Alpha is dropped.
  EXPECT_EQ(ColorTagText::Hex({0.54f, 0.3f, 1.0f, 0.5f}), "#894CFF");
  EXPECT_EQ(ColorTagText::Hex({0.54f, 0.3f, 1.0f, 0.5f}, true), "#894cff");
}

}  // namespace
}  // namespace ADV::Manager
