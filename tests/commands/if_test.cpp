// The `if` evaluator on conditions over flags and work values.
#include "commands/if.h"

#include <gtest/gtest.h>

#include "app/headless/headless_game.h"
#include "app/headless/memory_script_resources.h"

namespace {

using ADV::Commands::If;

// Evaluates condition strings against a headless game whose flags and work values are preset, and
// compares each outcome with its row. A row expects either a bool or a failure whose message
// contains the given text. The fixture fills the manager's own arrays and the global ones in the
// save data, then hands the manager to the handler before anything is evaluated. A separate test
// gives a very deep expression to a handler of its own.
struct ConditionCase {
  const char* name;
  const char* condition;
  std::optional<bool> expected;  // none: the condition cannot be evaluated
  // An empty text is found in any string, so a row that leaves it empty only demands that some
  // error is reported.
  const char* error = "";        // part of the error message
};

class IfConditions : public testing::TestWithParam<ConditionCase> {
 protected:
  // The rows rest on these four values and on lflg[4] staying unset. Some sit right on a boundary:
  // with lwrk[0] at 3, `> 3` is false and `<= 3` is true.
  IfConditions() : game_(App::HeadlessGame::Options{}, resources_) {
    auto& m = game_.Manager();
    m.globals.lflg.Set(1, 1);
    m.globals.lwrk.Set(0, 3);
    game_.Saves().GlobalData().gflg.Set(2, 1);
    game_.Saves().GlobalData().gwrk.Set(5, 7);
    handler_.Manager(&m);
  }

  // Declared before game_, whose constructor takes it: members are built in this order, whatever
  // the initialiser list says.
  App::MemoryScriptResources resources_;
  App::HeadlessGame game_;
  If handler_;
};

TEST_P(IfConditions, Evaluate) {
  const ConditionCase& c = GetParam();
  const If::Result result = handler_.Evaluate(c.condition);
  if (!c.expected) {
    ASSERT_TRUE(result.error.has_value()) << c.condition;
    EXPECT_NE(result.error->find(c.error), std::string::npos) << *result.error;
    return;
  }
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  // Checked first because std::get throws when the variant holds another type.
  ASSERT_TRUE(std::holds_alternative<bool>(result.value));
  EXPECT_EQ(std::get<bool>(result.value), *c.expected) << c.condition;
}

// A comparison across types is an answer, not an error: lflg[1] holds 1, yet `== 1.0` and `==
// true` give false. Ordering two texts does fail.
INSTANTIATE_TEST_SUITE_P(
    Conditions, IfConditions,
    testing::Values(
        ConditionCase{"SetFlag", "lflg[1] == 1", true},
        ConditionCase{"UnsetFlagReadsZero", "lflg[4] == 1", false},
        ConditionCase{"UnsetFlagEqualsZero", "lflg[4] == 0", true},
        ConditionCase{"BothSidesOfAnd", "gflg[2] >= 1 && lwrk[0] == 3", true},
        ConditionCase{"AndWithFalseRight", "gflg[2] >= 1 && lwrk[0] == 4", false},
        ConditionCase{"GreaterThanEquals", "gwrk[5] >= 7", true},
        ConditionCase{"NotEquals", "lflg[1] != 1", false},
        ConditionCase{"LessThan", "lwrk[0] < 4", true},
        ConditionCase{"GreaterThan", "lwrk[0] > 3", false},
        ConditionCase{"LessThanEquals", "lwrk[0] <= 3", true},
        ConditionCase{"Or", "lflg[1] == 0 || gwrk[5] == 7", true},
        ConditionCase{"Not", "!(lflg[1] == 1)", false},
        ConditionCase{"TypesMustMatchForEquals", "lflg[1] == 1.0", false},
        ConditionCase{"BoolIsNotAnInteger", "lflg[1] == true", false},
        ConditionCase{"Arithmetic", "lflg[1] + 1 == 2", std::nullopt, "Arithmetic"},
        ConditionCase{"TextOperator", "lflg[1] =@ 'a'", std::nullopt, "Implement Needed"},
        ConditionCase{"OrderOnText", "'a' < 'b'", std::nullopt, "not of the right type"},
        ConditionCase{"UnknownArray", "xflg[1] == 0", std::nullopt, "unknown variable"},
        ConditionCase{"Empty", "", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A recursion without a limit could exhaust the stack on 100000 `!` and end the whole test
// program, so the handler must return an error instead.
TEST(IfConditionsDepth, DeepNestingIsRefusedNotOverflowed) {
  App::MemoryScriptResources resources;
  App::HeadlessGame game(App::HeadlessGame::Options{}, resources);
  If handler;
  handler.Manager(&game.Manager());
  const std::string condition = std::string(100000, '!') + "(lflg[1] == 1)";
  const If::Result result = handler.Evaluate(condition);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_NE(result.error->find("nested too deeply"), std::string::npos) << *result.error;
}

}  // namespace
