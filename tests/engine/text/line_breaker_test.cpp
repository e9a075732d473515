/*
 * Checks line breaking in its two stages. The breaker lists the positions where a line may begin,
 * and the filler takes those, the advance of each character and a width, and returns the positions
 * where lines do begin. Positions count characters of the UTF-32 text, and a helper cuts the text
 * at them so that expected results read as lines.
 */
#include "engine/text/line_breaker.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/text/line_filler.h"
#include "engine/ui/text_layout.h"

namespace Engine::Text {
namespace {

struct OpportunityCase {
  const char* name;
  std::u32string text;
  // Position n allows a break before character n; 0 and the end of the text are not listed.
  std::vector<int> expected;
};

class LineBreakerTest : public ::testing::TestWithParam<OpportunityCase> {};

TEST_P(LineBreakerTest, AllowsBreaksOnlyWhereStrictJapaneseRulesDo) {
  LineBreaker breaker;
  EXPECT_EQ(breaker.Opportunities(GetParam().text), GetParam().expected);
}

// In ラーメン position 1 is missing because ー may not begin a line, which leaves 2 and 3. 𠮷 counts as
// one character although UTF-16 needs two units for it, so its neighbour is at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    ::testing::Values(OpportunityCase{"BetweenKana", U"あいう", {1, 2}},
                      OpportunityCase{"NotBeforeFullStop", U"あ。い", {2}},
                      OpportunityCase{"NotBeforeComma", U"あ、い", {2}},
                      OpportunityCase{"NotInsideBrackets", U"あ「い」う", {1, 4}},
                      OpportunityCase{"NotAfterParenthesis", U"（あ）い", {3}},
                      OpportunityCase{"NotBeforeLongVowel", U"ラーメン", {2, 3}},
                      OpportunityCase{"NotBeforeSmallKana", U"きゃっと", {3}},
                      OpportunityCase{"LatinWordsStayWhole", U"ab cd", {3}},
                      OpportunityCase{"OutsideTheBmp", U"𠮷野家", {1, 2}},
                      OpportunityCase{"Empty", U"", {}}),
    [](const auto& info) { return info.param.name; });

std::vector<float> Advances(std::u32string_view text) {
  std::vector<float> advances;
  for (char32_t c : text) advances.push_back(UI::TextLayout::IsWide(c) ? 1.0f : 0.5f);
  return advances;
}

// The positions a breaker without rules would give: a count of 4 yields 1, 2, 3, and a count of 0
// or 1 yields none.
std::vector<int> Every(std::size_t count) {
  std::vector<int> all(count > 1 ? count - 1 : 0);
  std::iota(all.begin(), all.end(), 1);
  return all;
}

// Each line reaches to the next start and the last to the end of the text, so spaces left hanging
// at a break stay in the line before it.
std::vector<std::u32string> Lines(std::u32string_view text, const std::vector<int>& starts) {
  std::vector<std::u32string> lines;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1]) : text.size();
    lines.emplace_back(text.substr(static_cast<std::size_t>(starts[i]), end - static_cast<std::size_t>(starts[i])));
  }
  return lines;
}

// Five full-width characters fit; the naive cut would begin the second line with 。
TEST(LineFiller, KeepsTheFullStopOnTheLineItEnds) {
  const std::u32string text = U"今日は晴れ。明日も晴れ。";
  LineBreaker breaker;
  const std::vector<float> advances = Advances(text);
  const auto naive = Lines(text, LineFiller::Fill(text, advances, Every(text.size()), 5));
  ASSERT_GE(naive.size(), 2u);
  EXPECT_EQ(naive[1].front(), U'。');

  // Five characters fit, but position 5, before 。, is not allowed, so the line is cut at 4 and れ
  // moves down. The second line then holds characters 4 to 8 and the third begins at 9.
  const auto lines = Lines(text, LineFiller::Fill(text, advances, breaker.Opportunities(text), 5));
  EXPECT_EQ(lines, (std::vector<std::u32string>{U"今日は晴", U"れ。明日も", U"晴れ。"}));
}

struct FillCase {
  const char* name;
  std::u32string text;
  // In ems, the unit of Advances: a kana is 1 and a Latin letter or space 0.5.
  float width;
  std::vector<std::u32string> lines;
};

class LineFillerTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(LineFillerTest, FillsLinesUpToTheWidth) {
  LineBreaker breaker;
  const std::u32string& text = GetParam().text;
  const auto starts = LineFiller::Fill(text, Advances(text), breaker.Opportunities(text), GetParam().width);
  EXPECT_EQ(Lines(text, starts), GetParam().lines);
}

// In "ab cd" the letters fill the width of 1 and the space hangs past it. "abcー" has room for abc
// at 1.5, but cutting there would put ー first, so the cut moves back to 2. At width 0 a line still
// takes one character, or filling would never advance.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFillerTest,
    ::testing::Values(FillCase{"FitsOnOneLine", U"あいう", 3, {U"あいう"}},
                      FillCase{"OpeningBracketMovesDown", U"あい「う」", 3, {U"あい", U"「う」"}},
                      FillCase{"TrailingSpaceHangs", U"ab cd", 1, {U"ab ", U"cd"}},
                      FillCase{"LongWordIsCut", U"abcdef", 1, {U"ab", U"cd", U"ef"}},
                      // No break allowed anywhere, yet the cut still avoids a line opening with ー.
                      FillCase{"ForcedCutKeepsTheRules", U"abcー", 1.5f, {U"ab", U"cー"}},
                      FillCase{"ZeroWidthPutsOneCharacterPerLine", U"あい", 0, {U"あ", U"い"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Engine::Text
