/*
 * Checks how formula text becomes a number, from a single reference up to whole expressions.
 * `ParseCondition` turns one operand into a name and index, `GetValueFromName` looks that up in
 * the bound variables, and `Calc` and `CalcFromString` combine the values. The fixture binds one
 * table with a value in each of four arrays, and the expected results build on those values.
 * Failure shows as an empty optional, except for an unknown operator given to `Calc`.
 */
#include "script/formula_evaluator.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "script/script_parser.h"

namespace ADV::Common {
namespace {

TEST(ParseCondition, SplitsReferencesAndImmediates) {
  struct Case {
    const char* input;
    std::optional<VariableRef> want;
  };
  // An immediate is a reference with an empty name and the number as its index, so the empty name
  // must keep that meaning.
  const Case cases[] = {
      {"lflg[3]", VariableRef{"lflg", 3}},
      {"gwrk:12", VariableRef{"gwrk", 12}},
      {"x(lwrk[7])", VariableRef{"lwrk", 7}},  // found anywhere in the text
      {"a[1]b:2", VariableRef{"a", 1}},        // the bracket form wins
      {"7", VariableRef{"", 7}},
      {" -12 ", VariableRef{"", -12}},         // an immediate may carry a sign
      {"lflg", std::nullopt},
      {"", std::nullopt},
      {"1x", std::nullopt},                    // a digit but not a number
      {"lflg[99999999999]", std::nullopt},     // beyond any element
  };
  for (const Case& c : cases) EXPECT_EQ(FormulaEvaluator::ParseCondition(c.input), c.want) << c.input;
}

class Formulas : public ::testing::Test {
 protected:
  void SetUp() override {
    vars.locals.lwrk.Set(1, 4);
    vars.locals.lflg.Set(2, 1);
    vars.gwrk.Set(0, 5);
    vars.gflg.Set(9, 1);
    // The parser gets the table's address. `vars` is declared before `parser`, so it is destroyed
    // after it.
    parser.SetVariables(&vars);
  }
  VariableTable vars;
  ScriptParser parser;
};

TEST_F(Formulas, ReadsEveryArray) {
  EXPECT_EQ(parser.GetValueFromName("lwrk", 1), 4);
  EXPECT_EQ(parser.GetValueFromName("lflg", 2), 1);
  EXPECT_EQ(parser.GetValueFromName("gwrk", 0), 5);
  EXPECT_EQ(parser.GetValueFromName("gflg", 9), 1);
  EXPECT_EQ(parser.GetValueFromName("gflg", 8), 0);   // never written
  EXPECT_EQ(parser.GetValueFromName("", 33), 33);     // immediate
  EXPECT_EQ(parser.GetValueFromName("LWRK", 1), std::nullopt);
  EXPECT_EQ(parser.GetValueFromName("other", 1), std::nullopt);
  // Without a bound table a named reference has no value, but an immediate still works since it
  // needs no lookup.
  ScriptParser unbound;
  EXPECT_EQ(unbound.GetValueFromName("lwrk", 1), std::nullopt);
  EXPECT_EQ(unbound.GetValueFromName("", 2), 2);
}

TEST_F(Formulas, SplitsIntoOperandsAndOperators) {
  EXPECT_EQ(ScriptParser::GetFormulaListFromString(" lwrk[1] +2*  gwrk[0] "),
            (std::vector<std::string>{"lwrk[1]", "+", "2", "*", "gwrk[0]"}));
  // Splitting stops at a character it does not know and drops the rest, while a trailing operator
  // leaves an empty last operand, which makes `5 *` fail when evaluated.
  EXPECT_EQ(ScriptParser::GetFormulaListFromString("7 ? 2"), (std::vector<std::string>{"7"}));
  EXPECT_EQ(ScriptParser::GetFormulaListFromString("5 *"), (std::vector<std::string>{"5", "*", ""}));
}

TEST_F(Formulas, EvaluatesWithPrecedenceLeftToRight) {
  struct Case {
    const char* formula;
    std::optional<float> want;
  };
  // Equal precedence groups from the left: 10 - 2 - 3 is 8 - 3 = 5, not 10 - (-1) = 11. Steps use
  // integers, so 7 / 2 gives 3 even though the result is a float.
  const Case cases[] = {
      {"2 + 3 * 4", 14.0f},
      {"7 / 2", 3.0f},
      {"-7", std::nullopt},   // no leading sign in formulas
      {"10 - 2 - 3", 5.0f},
      {"100 / 10 / 5", 2.0f},
      {"lwrk[1] * 2", 8.0f},
      {"lwrk[5] * 2", 0.0f},  // unwritten counts as 0
      {"gwrk[0] - lflg[2] + gflg[9]", 5.0f},
      {"lwrk[1]", 4.0f},      // a lone reference gives its value
      {"12", 12.0f},
      {"2147483647 * 2", -2.0f},            // 32-bit integers wrap
      {"5000 * 5000 / 1000", 25000.0f},    // an 8-digit step travels in exponent form
      {"7 / 0", std::nullopt},
      {"unknown[1] + 1", std::nullopt},
      {"5 *", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parser.CalcFromString(c.formula), c.want) << c.formula;
}

TEST_F(Formulas, LongFormulasEvaluateEveryTerm) {
  std::string formula = "1";
  // Odd `i` adds a product 10000 times and even `i` subtracts 1 9999 times. The running total
  // stays small enough for a float to hold exactly.
  for (int i = 1; i < 20000; ++i) formula += i % 2 ? " + 2 * 1" : " - 1";
  EXPECT_EQ(parser.CalcFromString(formula), 10002.0f);  // 1 + 10000 × 2 − 9999 × 1
}

TEST_F(Formulas, CalcOfOneStep) {
  EXPECT_EQ(parser.Calc("lwrk[1]", "-", "10"), -6.0f);
  EXPECT_EQ(parser.Calc("-9", "/", "2"), -4.0f);  // toward zero
  // An unknown operator yields the lowest float, not an empty optional, so a check for a missing
  // value does not catch it.
  EXPECT_EQ(parser.Calc("1", "%", "2"), std::numeric_limits<float>::lowest());
  // The quotient 2147483648 does not fit 32 bits. Division then gives no value, whereas
  // multiplication wraps.
  EXPECT_EQ(parser.Calc("-2147483648", "/", "-1"), std::nullopt);
}

}  // namespace
}  // namespace ADV::Common
