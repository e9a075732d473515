// UTF-8, Unicode white space and lower-casing, number text and the regex wrapper.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/number_text.h"
#include "engine/core/regex.h"
#include "engine/core/unicode_text.h"
#include "engine/core/utf8.h"

namespace Engine {
namespace {

TEST(Utf8, CountsUtf16UnitsAndRepairsBadBytes) {
  EXPECT_EQ(Utf8::Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf8::Utf16Length("\xE3\x81\x82"), 1u);          // あ
  // Two units for the pair and one for the x.
  EXPECT_EQ(Utf8::Utf16Length("\xF0\xA0\xAE\xB7x"), 3u);     // U+20BB7 is a surrogate pair
  // A bad byte counts as the one replacement character that it would turn into.
  EXPECT_EQ(Utf8::Utf16Length("\xFF"), 1u);
  struct Case {
    std::string in;
    std::string out;
  };
  // Each bad byte becomes its own U+FFFD, so a three-byte surrogate gives three of them and a cut
  // sequence of two bytes gives two. The NUL case passes its length, because a plain literal would
  // end at the NUL.
  const Case cases[] = {
      {"ok \xE3\x81\x82", "ok \xE3\x81\x82"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xE3\x81", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // truncated at the end
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::Sanitize(c.in), c.out);
    // Text is valid exactly when the repair leaves it unchanged.
    EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out);
  }
}

TEST(UnicodeText, TrimsUnicodeWhiteSpace) {
  // The ideographic space and the no-break space go from the ends, while the plain space between x
  // and y stays.
  EXPECT_EQ(UnicodeText::Trim("\xE3\x80\x80 \t x y \xC2\xA0\r\n"), "x y");
  EXPECT_EQ(UnicodeText::Trim("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // zero-width space stays
  EXPECT_EQ(UnicodeText::Trim("   "), "");
  EXPECT_EQ(UnicodeText::Trim("\xFF "), "\xFF");
}

TEST(UnicodeText, LowerCaseKeepsLength) {
  // Each letter here has a lower-case form of the same number of bytes, and あ has no case and
  // passes through.
  EXPECT_EQ(UnicodeText::ToLower("ABC\xC3\x89\xCE\xA3\xD0\x96\xEF\xBC\xA1\xE3\x81\x82"),
            "abc\xC3\xA9\xCF\x83\xD0\xB6\xEF\xBD\x81\xE3\x81\x82");  // É Σ Ж Ａ あ
  EXPECT_TRUE(UnicodeText::LowerEquals("EndIf", "endif"));
  EXPECT_TRUE(UnicodeText::LowerEquals("\xEF\xBC\xA1:", "\xEF\xBD\x81:"));
  EXPECT_FALSE(UnicodeText::LowerEquals("endi", "endif"));
}

TEST(NumberText, ParsesLikeThePlatformConversions) {
  using NumberText::ParseInt32;
  EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 alone does not fit an int.
  EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(ParseInt32("2147483648"), std::nullopt);
  EXPECT_EQ(ParseInt32(" +12\t"), 12);
  // White space is accepted around a number but not inside it, and full-width digits are not
  // digits here.
  for (const char* bad : {"", "-", "1 2", "0x10", "１２", "1.0", "+-1"}) EXPECT_EQ(ParseInt32(bad), std::nullopt) << bad;
  EXPECT_EQ(NumberText::ParseUInt64("18446744073709551615"), 18446744073709551615ULL);
  EXPECT_EQ(NumberText::ParseFloat(".5"), 0.5f);
  EXPECT_EQ(NumberText::ParseFloat("5."), 5.0f);
  EXPECT_EQ(NumberText::ParseFloat("-1.25e2"), -125.0f);
  // A float that is too large becomes infinity, whereas an integer out of range is refused.
  EXPECT_TRUE(std::isinf(*NumberText::ParseFloat("1e60")));
  for (const char* bad : {"", ".", "e5", "1e", "1,5", "nan", "1.2.3"})
    EXPECT_EQ(NumberText::ParseFloat(bad), std::nullopt) << bad;
  EXPECT_EQ(NumberText::ParseBool(" TRUE "), true);
  EXPECT_EQ(NumberText::ParseBool("yes"), std::nullopt);
}

TEST(NumberText, GeneralFormatWithSevenDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven significant digits are kept, so 12345678 rounds to 1.234568E+07 while 9999999 still fits
  // and stays plain. Small values switch to an exponent below 0.0001. The exponent has a sign and
  // at least two digits.
  const Case cases[] = {{0, "0"},          {14, "14"},          {-3, "-3"},
                        {2.5f, "2.5"},     {1234567, "1234567"}, {12345678, "1.234568E+07"},
                        {25000000, "2.5E+07"}, {-1e8f, "-1E+08"}, {0.0001f, "0.0001"},
                        {0.00001f, "1E-05"}, {9999999.0f, "9999999"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText::FormatGeneral7(c.value), c.text) << c.text;
}

TEST(Regex, NamedGroupsAndRepeatedSearch) {
  const Regex re(R"((?<name>[a-z]+)\[(?<n>[0-9]+)\])");
  const auto m = re.Search("x = lflg[12] + 1");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Group("name"), "lflg");
  EXPECT_EQ(m->Group("n"), "12");
  // An unknown group name gives empty text, not an error.
  EXPECT_EQ(m->Group("missing"), "");
  EXPECT_FALSE(re.Search("nothing here"));
  const Regex spaces(R"(\s+)");
  EXPECT_TRUE(spaces.Search("\xE3\x80\x80"));  // Unicode white space
  EXPECT_TRUE(spaces.Search("bad \xFF bytes"));  // malformed input is searchable
  const Regex any(R"(a*)");
  // The matches are empty at 0, "aa" at 1, empty at 3 and empty at the end. Without the step
  // forward after an empty match the search would stay at 0 forever.
  EXPECT_EQ(any.SearchAll("baab").size(), 4u);  // empty matches advance one character
}

TEST(Regex, TryCompileRefusesBadPatternsWithAReason) {
  std::string error;
  EXPECT_EQ(Regex::TryCompile("voice_(a", &error), nullptr);
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
  error.clear();
  // The pattern is well formed; eight groups are simply more than the wrapper takes.
  EXPECT_EQ(Regex::TryCompile("(a)(b)(c)(d)(e)(f)(g)(h)", &error), nullptr);
  EXPECT_EQ(error, "too many groups");
  // The error argument may be left out when the reason is not wanted.
  const auto good = Regex::TryCompile("^ch(?<no>[0-9]{2})_");
  ASSERT_NE(good, nullptr);
  const auto m = good->Search("ch07_0012");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Group("no"), "07");
}

}  // namespace
}  // namespace Engine
