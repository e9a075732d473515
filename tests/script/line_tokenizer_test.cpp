#include "script/line_tokenizer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ADV::Common {
namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> tokens;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.line; }

class LineTokenizerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineTokenizerSplit, SplitsLikeTheReader) {
  EXPECT_EQ(LineTokenizer::Split(GetParam().line), GetParam().tokens) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTokenizerSplit,
    ::testing::Values(
        SplitCase{"bg room 500", {"bg", "room", "500"}},
        SplitCase{"bg  \t room", {"bg", "room"}},                      // a run of blanks counts once
        SplitCase{"bg\xE3\x80\x80room", {"bg", "room"}},               // ideographic space
        SplitCase{"a,b", {"a", "b"}},
        SplitCase{"a , b", {"a", "b"}},                                // blanks around a comma vanish
        SplitCase{"a,,b", {"a", "", "b"}},                             // each comma separates
        SplitCase{"a , , b", {"a", "", "b"}},
        SplitCase{"a \t,\xE3\x80\x80 ,  b", {"a", "", "b"}},
        SplitCase{"a,", {"a", ""}},                                    // trailing separators keep empties
        SplitCase{"a ", {"a", ""}},
        SplitCase{",a", {"", "a"}},
        SplitCase{"", {""}},
        SplitCase{"say \xC2\xA5n", {"say", "\n"}},                     // ¥n is a line feed
        SplitCase{"x\xC2\xA5nx y", {"x\nx", "y"}},
        SplitCase{"\xC2\xA5 n", {"\xC2\xA5", "n"}},                    // only the adjacent pair
        SplitCase{"a\xC2\xA0" "b", {"a\xC2\xA0" "b"}},                 // no-break space is not a separator
        SplitCase{"k:\"a b\"", {"k:\"a", "b\""}}));                    // quotes do not protect

TEST(LineTokenizer, FirstWordStopsAtAnySeparator) {
  EXPECT_EQ(LineTokenizer::FirstWord("label: x"), "label:");
  EXPECT_EQ(LineTokenizer::FirstWord("if,x"), "if");
  EXPECT_EQ(LineTokenizer::FirstWord("endif\tx"), "endif");
  EXPECT_EQ(LineTokenizer::FirstWord("else\xE3\x80\x80x"), "else");
  EXPECT_EQ(LineTokenizer::FirstWord(",x"), "");
}

}  // namespace
}  // namespace ADV::Common
