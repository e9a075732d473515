// Finding a save's message again in a script that was edited after the save.
#include "interpreter/save_position_finder.h"

#include <gtest/gtest.h>

namespace {

using ADV::Manager::LogItem;
using ADV::Manager::SavePositionFinder;
using Outcome = SavePositionFinder::Outcome;

// The script the save was made in: the saved message 「二つ目。」 is line 5, its scene line 3.
constexpr const char* kSaved =
    "bgm FILE:bgm_town\n"    // 1
    "lflg[1] = 1\n"          // 2
    "scene FILE:bg_room\n"   // 3
    "【澪】：一つ目。\n"      // 4
    "【澪】：二つ目。\n"      // 5
    "lflg[2] = 1\n"          // 6
    "【澪】：三つ目。\n";     // 7

struct Case {
  const char* name;
  std::string script;  // as it is now
  std::string text;    // the saved item's text
  int line;            // the saved line
  int start;           // the saved scene line
  SavePositionFinder::ResumePoint expected;
};

class SavePositionFinderCase : public testing::TestWithParam<Case> {};

TEST_P(SavePositionFinderCase, FindsTheSavedMessage) {
  const Case& c = GetParam();
  ADV::Common::ScriptParser parser;
  parser.Load(c.script, "main", 0);
  LogItem item;
  item.Text = c.text;
  item.LineNumber = c.line;
  item.StartLineNumber = c.start;
  const SavePositionFinder::ResumePoint point = SavePositionFinder(parser).Find(item);
  EXPECT_EQ(point.lineNumber, c.expected.lineNumber);
  EXPECT_EQ(point.startLineNumber, c.expected.startLineNumber);
  EXPECT_EQ(point.outcome, c.expected.outcome);
}

std::string Lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SavePositionFinderCase,
    testing::Values(
        Case{"Unchanged", kSaved, "二つ目。", 5, 3, {5, 3, Outcome::AtSavedLine}},
        // The saved scene line is kept as saved when nothing moved, even a line of a caller.
        Case{"UnchangedKeepsTheSavedStart", kSaved, "二つ目。", 5, 40, {5, 40, Outcome::AtSavedLine}},
        Case{"FiveLinesInsertedAtTheTop", Lines(5, "lwrk[9] = 1") + kSaved, "二つ目。", 5, 3,
             {10, 8, Outcome::Moved}},
        Case{"LinesInsertedBetweenSceneAndMessage",
             "bgm FILE:bgm_town\nlflg[1] = 1\nscene FILE:bg_room\n【澪】：一つ目。\n" + Lines(3, "wait TIME:10") +
                 "【澪】：二つ目。\n",
             "二つ目。", 5, 3, {8, 3, Outcome::Moved}},
        Case{"LinesRemovedAbove", "scene FILE:bg_room\n【澪】：一つ目。\n【澪】：二つ目。\n", "二つ目。", 5, 3,
             {3, 1, Outcome::Moved}},
        // The edited text is nowhere: the game goes on from the saved scene line.
        Case{"MessageEdited", "bgm FILE:bgm_town\nlflg[1] = 1\nscene FILE:bg_room\n【澪】：一つ目。\n【澪】：二つめ！\n",
             "二つ目。", 5, 3, {3, 3, Outcome::Missing}},
        Case{"MessageEditedInAShorterScript", "【澪】：別の台詞。\n", "二つ目。", 5, 3, {1, 1, Outcome::Missing}},
        Case{"MessageEditedWithoutScene", "【澪】：別の台詞。\n【澪】：もう一つ。\n", "二つ目。", 2, 0,
             {0, 0, Outcome::Missing}},
        // The same text twice: the one nearer the saved line wins, the upper one on a tie.
        Case{"SameTextTwiceNearestBelow",
             "【澪】：二つ目。\n" + Lines(8, "lwrk[1] = 1") + "【澪】：二つ目。\n", "二つ目。", 7, 0,
             {10, 0, Outcome::Moved}},
        Case{"SameTextTwiceNearestAbove",
             "【澪】：二つ目。\n" + Lines(8, "lwrk[1] = 1") + "【澪】：二つ目。\n", "二つ目。", 3, 0,
             {1, 0, Outcome::Moved}},
        Case{"SameTextTwiceTieTakesTheUpper", "【澪】：二つ目。\nlwrk[1] = 1\nlwrk[1] = 1\n【澪】：二つ目。\n",
             "二つ目。", 2, 0, {1, 0, Outcome::Moved}},
        Case{"SameTextTwiceOneStillAtTheSavedLine", "【澪】：二つ目。\n【澪】：二つ目。\n", "二つ目。", 2, 0,
             {2, 0, Outcome::AtSavedLine}},
        // The log keeps what the window shows: markup converted, parts of a continued run joined.
        Case{"ConvertedMarkup", "\n\n【澪】：<cff0000>赤</c> です\n", "<color=#ff0000>赤</color>\u3000です", 1, 0,
             {3, 0, Outcome::Moved}},
        Case{"ContinuedTextJoined", "\n【蓮】：決めたんだ&\nlflg[3] = 1\n【蓮】：明日の朝に。\n", "決めたんだ明日の朝に。",
             1, 0, {2, 0, Outcome::Moved}},
        Case{"PartOfAContinuedRunIsNoMatch", "【蓮】：決めたんだ&\n【蓮】：明日の朝に。\n", "明日の朝に。", 2, 0,
             {0, 0, Outcome::Missing}},
        // A save at a choice keeps its question as the text.
        Case{"QuestionOfAChoice", "lwrk[1] = 1\nselect はい いいえ OUTLINE:行く？\n", "行く？", 1, 0,
             {2, 0, Outcome::Moved}},
        // A line that is no message but happens to hold the saved text does not count.
        Case{"CommandLineWithTheTextIsNoMatch", "lflg[1] = 1\n", "lflg[1] = 1", 1, 0, {0, 0, Outcome::Missing}},
        Case{"CommentsKeepTheNumbering", "/* a\n*/\n// c\n【澪】：二つ目。\n", "二つ目。", 1, 0,
             {4, 0, Outcome::Moved}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
