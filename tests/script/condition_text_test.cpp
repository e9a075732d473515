// The hand-written condition matchers must agree with a regular-expression search for their
// patterns on every input; random texts over the characters that matter check that.
#include "script/condition_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/regex.h"

namespace ADV::Common::ConditionText {
namespace {

// Builds `count` texts by joining randomly picked alphabet pieces. Multi-byte characters are
// single pieces, so they are never cut apart and each text stays valid UTF-8.
std::vector<std::string> RandomTexts(int count) {
  // `if` and `==` appear whole as well as in single characters, which makes complete comparisons
  // turn up more often among such short texts.
  const std::vector<std::string> alphabet = {"i",  "f",  "if", " ",  "\t", "\xE3\x80\x80", "\xC2\xA0",
                                             "l",  "Z",  "1",  "23", "[",  "]",  ":",  "=",
                                             "==", "!",  ">",  "<",  "&",  "-",  "x",  "\xE3\x81\x82"};
  // The seed is fixed and `rng()` is reduced with `%`, not a standard distribution whose results
  // vary between libraries, so each run tests the same texts.
  std::mt19937 rng(20261223);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text;
    // Gives 0 to 13 pieces, so empty texts occur too.
    const int length = static_cast<int>(rng() % 14);
    for (int k = 0; k < length; ++k) text += alphabet[rng() % alphabet.size()];
    texts.push_back(text);
  }
  return texts;
}

// Both overloads turn a result into the same `name|number` form, so two unrelated match types can
// be compared. `none` has no bar and cannot be mistaken for a match.
std::string Describe(const std::optional<NameAndNumber>& m) {
  return m ? std::string(m->name) + "|" + std::string(m->number) : "none";
}

std::string Describe(const std::optional<Engine::RegexMatch>& m) {
  return m ? std::string(m->Group(1)) + "|" + std::string(m->Group(2)) : "none";
}

TEST(ConditionText, AgreesWithTheRegularExpressions) {
  const Engine::Regex indexed(R"(([a-zA-Z0-9]+)\[([0-9]+)\])");
  const Engine::Regex colon(R"(([a-zA-Z0-9]+):([0-9]+))");
  const Engine::Regex digit(R"([0-9])");
  // The left side may hold brackets but the right side may not, and any run of `><=!` counts as an
  // operator.
  const Engine::Regex comparison(R"(if\s+([a-zA-Z0-9:\[\]]+)\s*([><=!]+)\s*([a-zA-Z0-9:]+))");
  for (const std::string& text : RandomTexts(40000)) {
    ASSERT_EQ(Describe(FindIndexed(text)), Describe(indexed.Search(text))) << text;
    ASSERT_EQ(Describe(FindColon(text)), Describe(colon.Search(text))) << text;
    ASSERT_EQ(HasDigit(text), digit.Search(text).has_value()) << text;
    const auto mine = FindIfComparison(text);
    const auto theirs = comparison.Search(text);
    // Must stay an ASSERT: it ends the test when only one side matched, so `theirs` is known to
    // hold a match below.
    ASSERT_EQ(mine.has_value(), theirs.has_value()) << text;
    if (mine) {
      EXPECT_EQ(mine->left, theirs->Group(1)) << text;
      EXPECT_EQ(mine->op, theirs->Group(2)) << text;
      EXPECT_EQ(mine->right, theirs->Group(3)) << text;
    }
  }
}

TEST(ConditionText, Examples) {
  const auto m = FindIfComparison("if lflg[3] == 1 && gwrk[2] >= 5");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->left, "lflg[3]");
  EXPECT_EQ(m->op, "==");
  EXPECT_EQ(m->right, "1");
  EXPECT_FALSE(FindIfComparison("iflflg[3]==1"));  // white space after `if` is required
  // `a [1]` is passed over because a space parts the name from the bracket.
  EXPECT_EQ(Describe(FindIndexed("a [1] b2[34]")), "b2|34");
  EXPECT_EQ(Describe(FindColon("x: y:1")), "y|1");
}

}  // namespace
}  // namespace ADV::Common::ConditionText
