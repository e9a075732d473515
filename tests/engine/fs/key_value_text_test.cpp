// The settings file's text: how each value is typed by its spelling, which lines are skipped
// and reported, and that what Format writes reads back the same.
#include "engine/fs/key_value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Engine::KeyValue;
using Engine::KeyValueEntries;
namespace KeyValueText = Engine::KeyValueText;

// The type counts as well as the value: a KeyValue holding the int 1 does not equal one holding
// 1.0f.
struct ValueCase {
  const char* line;
  KeyValue expected;
};

class KeyValueTextValues : public testing::TestWithParam<ValueCase> {};

TEST_P(KeyValueTextValues, ReadsTheTypedValue) {
  // The line is passed without a newline at its end, so these cases also show that an unfinished
  // last line is read.
  const auto parsed = KeyValueText::Parse(GetParam().line);
  EXPECT_EQ(parsed.problemCount, 0u) << (parsed.problems.empty() ? "" : parsed.problems[0]);
  ASSERT_EQ(parsed.entries.size(), 1u);
  EXPECT_EQ(parsed.entries.begin()->first, "K");
  EXPECT_EQ(parsed.entries.begin()->second, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, KeyValueTextValues,
    testing::Values(ValueCase{"K = 1", std::int32_t{1}}, ValueCase{"K=-2147483648", std::int32_t{-2147483647 - 1}},
                    ValueCase{"K = +7", std::int32_t{7}}, ValueCase{"K = 1.0", 1.0f},
                    ValueCase{"K = 0.4", 0.4f}, ValueCase{"K = .5", 0.5f}, ValueCase{"K = 1e-3", 0.001f},
                    ValueCase{"\tK\t=\t2.5\t", 2.5f}, ValueCase{"K = 3\r", std::int32_t{3}},
                    ValueCase{"K = \"All\"", std::string("All")}, ValueCase{"K = \"\"", std::string()},
                    ValueCase{"K = \"a = b # c\"", std::string("a = b # c")},
                    ValueCase{R"(K = "q\"b\\n\n\t\u00e9\u30aa")", std::string("q\"b\\n\n\t\xC3\xA9\xE3\x82\xAA")},
                    ValueCase{"K = \"\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\x88\"", std::string("\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\x88")},
                    ValueCase{"\xEF\xBB\xBFK = 1", std::int32_t{1}}));

struct BadCase {
  const char* line;
  const char* why;  // a word of the reported problem
};

class KeyValueTextBadLines : public testing::TestWithParam<BadCase> {};

// A bad line is reported with its number and skipped; the good line after it is still read.
TEST_P(KeyValueTextBadLines, AreSkippedAndReported) {
  // The good line follows directly, so a quote left open must not run on into it.
  const auto parsed = KeyValueText::Parse(std::string(GetParam().line) + "\nGood = 1\n");
  ASSERT_EQ(parsed.problemCount, 1u);
  EXPECT_NE(parsed.problems[0].find("line 1"), std::string::npos) << parsed.problems[0];
  EXPECT_NE(parsed.problems[0].find(GetParam().why), std::string::npos) << parsed.problems[0];
  ASSERT_EQ(parsed.entries.size(), 1u);
  EXPECT_EQ(parsed.entries.at("Good"), KeyValue(std::int32_t{1}));
}

INSTANTIATE_TEST_SUITE_P(
    Garbage, KeyValueTextBadLines,
    testing::Values(BadCase{"no equals sign", "'='"}, BadCase{"= 1", "key"}, BadCase{"a b = 1", "key"},
                    BadCase{"K\xC3\xA9 = 1", "key"}, BadCase{"K =", "no value"}, BadCase{"K = loud", "number"},
                    BadCase{"K = 1.5.2", "number"}, BadCase{"K = nan", "number"}, BadCase{"K = inf", "number"},
                    BadCase{"K = 1e999", "number"}, BadCase{"K = 99999999999", "range"},
                    BadCase{"K = 0x10", "number"}, BadCase{"K = true", "number"},
                    BadCase{"K = \"open", "closing"}, BadCase{"K = \"a\" b", "closing"},
                    BadCase{"K = \"\\q\"", "escape"}, BadCase{"K = \"\\u12\"", "\\u"},
                    BadCase{"K = \"\\ud800\"", "\\u"}, BadCase{"K = \"\xFF\xFE\"", "UTF-8"},
                    BadCase{"K = \"a\x01z\"", "control"}, BadCase{"K = \"\\", "closing"}));

TEST(KeyValueText, CommentsAndBlankLinesAreNotProblems) {
  // The indented comment contains "=" and would look like an entry if leading spaces were not
  // passed over before the check for "#".
  const auto parsed = KeyValueText::Parse("# a comment\n\n   \n  # indented = 3\r\nA = 1");
  EXPECT_EQ(parsed.problemCount, 0u);
  EXPECT_EQ(parsed.entries.size(), 1u);
}

TEST(KeyValueText, TheLaterOfTwoEqualKeysWinsAndIsReported) {
  const auto parsed = KeyValueText::Parse("A = 1\nA = \"two\"\n");
  // The later line replaces the type too: the int 1 gives way to a string.
  EXPECT_EQ(parsed.entries.at("A"), KeyValue(std::string("two")));
  ASSERT_EQ(parsed.problemCount, 1u);
  EXPECT_NE(parsed.problems[0].find("line 2"), std::string::npos);
}

TEST(KeyValueText, AnOverlongLineIsSkippedWhole) {
  // The key, the equals sign, the spaces and the quotes add 6 bytes to the x's, so the line is 6
  // bytes over the limit.
  const std::string longLine = "A = \"" + std::string(KeyValueText::kMaxLineBytes, 'x') + "\"";
  const auto parsed = KeyValueText::Parse(longLine + "\nB = 2");
  EXPECT_FALSE(parsed.entries.contains("A"));
  EXPECT_TRUE(parsed.entries.contains("B"));
  // One problem for the whole line: its tail is not taken for a line of its own.
  EXPECT_EQ(parsed.problemCount, 1u);
}

TEST(KeyValueText, TextPastTheSizeLimitIsIgnored) {
  std::string text = "A = 1\n";
  // Blank lines are no problems themselves, so they fill the space up to the limit without adding
  // reports. "B = 2" then starts 6 bytes past it.
  text += std::string(KeyValueText::kMaxTextBytes, '\n');
  text += "B = 2\n";
  const auto parsed = KeyValueText::Parse(text);
  EXPECT_TRUE(parsed.entries.contains("A"));
  EXPECT_FALSE(parsed.entries.contains("B"));
  EXPECT_GE(parsed.problemCount, 1u);
}

TEST(KeyValueText, ProblemsPastTheListedOnesAreCounted) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "junk\n";
  const auto parsed = KeyValueText::Parse(text);
  // The list stops at its limit while the count goes on. This needs kMaxProblems to be no more
  // than the 50 lines of junk.
  EXPECT_EQ(parsed.problems.size(), KeyValueText::kMaxProblems);
  EXPECT_EQ(parsed.problemCount, 50u);
}

TEST(KeyValueText, BinaryJunkGivesNoEntriesAndNoCrash) {
  std::string junk;
  // The same bytes on each run: 7, 138, 13 and so on. As 131 is odd, each 256 steps go through all
  // byte values, newlines, quotes and zero included.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
  const auto parsed = KeyValueText::Parse(junk);
  // Should some stretch of junk happen to read as an entry, its key must still be a valid one.
  for (const auto& [key, value] : parsed.entries) EXPECT_TRUE(KeyValueText::IsValidKey(key));
}

TEST(KeyValueText, FormatReadsBackTheSameEntries) {
  // Values that are easily lost in text: very small and very large floats, a negative zero, and a
  // string with quotes, line ends and control characters. Parse refuses raw control characters, so
  // Format has to escape them.
  const KeyValueEntries entries{
      {"BGMVolume", 0.2f},
      {"Tiny", 1e-30f},
      {"Whole", 1.0f},  // a float that must not read back as an int
      {"Negative", -0.0f},
      {"Max", std::numeric_limits<float>::max()},
      {"Count", std::int32_t{-5}},
      {"Text", std::string("quote \" backslash \\ newline \n cr \r tab \t bell \x07 del \x7F \xE3\x82\xAA")},
      {"Empty", std::string()},
  };
  const std::string text = KeyValueText::Format(entries);
  const auto parsed = KeyValueText::Parse(text);
  EXPECT_EQ(parsed.problemCount, 0u) << text;
  EXPECT_EQ(parsed.entries, entries) << text;
  // Checked separately because -0.0f == 0.0f: the comparison of the entries would not notice a
  // lost sign.
  EXPECT_TRUE(std::signbit(std::get<float>(parsed.entries.at("Negative"))));
}

TEST(KeyValueText, FormatLeavesOutWhatTheTextCannotHold) {
  // Entries can be filled without going through the store's checks, so Format has to leave out bad
  // keys and NaN itself. The good entry must survive next to them.
  const KeyValueEntries entries{{"bad key", std::int32_t{1}},
                                {"NaN", std::numeric_limits<float>::quiet_NaN()},
                                {"Ok", std::int32_t{2}}};
  const auto parsed = KeyValueText::Parse(KeyValueText::Format(entries));
  EXPECT_EQ(parsed.entries, (KeyValueEntries{{"Ok", std::int32_t{2}}}));
}

}  // namespace
