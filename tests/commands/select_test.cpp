// Which answers of a `select` line get a button.
#include "commands/select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ADV::Commands::Select;
using ADV::Common::ScriptCommand;

// Checks how a command's numbered parameters become the list of answers. Each row sets its
// parameters on a bare command and compares the whole returned list, order included, so no game is
// needed.
struct AnswersCase {
  const char* name;
  std::vector<std::string> given;  // parameter names, each with its own name as the label
  // The highest index offered, not a count: 7 allows 0 to 7, which is eight answers.
  int maxChooseCount;
  std::vector<std::string> expected;
};

class SelectAnswers : public testing::TestWithParam<AnswersCase> {};

TEST_P(SelectAnswers, NumberedWithoutGapsFromZero) {
  ScriptCommand command;
  for (const std::string& key : GetParam().given) command.Set(key, "a" + key);
  EXPECT_EQ(Select::Answers(command, GetParam().maxChooseCount), GetParam().expected);
}

// Index 0 is offered even when missing, as an empty label. From 1 on, the first missing index ends
// the list, so 0 and 2 give only a0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectAnswers,
    testing::Values(AnswersCase{"Three", {"0", "1", "2"}, 7, {"a0", "a1", "a2"}},
                    AnswersCase{"AGapEndsTheList", {"0", "2"}, 7, {"a0"}},
                    AnswersCase{"NoLabelsStillOfferAnswerZero", {}, 7, {""}},
                    AnswersCase{"AMissingZeroIsEmpty", {"1"}, 7, {"", "a1"}},
                    AnswersCase{"NineGivenEightOffered", {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, 7,
                                {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}},
                    AnswersCase{"ANegativeHighestIndexStillOffersZero", {"0", "1"}, -1, {"a0"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
