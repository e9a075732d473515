#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "script/script_parser.h"
#include "script_test_support.h"

namespace ADV::Common {
namespace {

// Loads `script` and returns the reader; line numbers in the tests are 1-based.
ScriptParser Loaded(const std::string& script, int pc = 0) {
  ScriptParser parser;
  parser.Load(script, "s.txt", pc);
  return parser;
}

// What the reader delivers next, as its line text ("" at the end of the script).
std::string NextLine(ScriptParser& parser) {
  const auto r = parser.Next();
  return r ? std::string(r->line) : "";
}

const char* const kNested =
    "if lflg[1] == 1\n"    // 1
    "if lflg[2] == 1\n"    // 2
    "bg inner_then\n"      // 3
    "else\n"               // 4
    "bg inner_else\n"      // 5
    "endif\n"              // 6
    "bg outer_then\n"      // 7
    "ELSE\n"               // 8
    "bg outer_else\n"      // 9
    ".if lflg[3] == 1\n"   // 10: numbered and async forms do not nest
    "bg async_if\n"        // 11
    "endif\n"              // 12
    "bg after\n";          // 13

struct JumpCase {
  int from;  // program counter before the jump (just after the `if` line)
  const char* label;
  bool toElse;
  const char* next;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.label << " from " << c.from; }

class JumpToLabelCases : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpToLabelCases, StopsAfterTheRightLine) {
  const JumpCase& c = GetParam();
  ScriptParser parser = Loaded(kNested, c.from);
  parser.JumpToLabel(c.label, c.toElse);
  EXPECT_EQ(NextLine(parser), c.next) << c.label << " from " << c.from;
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, JumpToLabelCases,
    ::testing::Values(
        // A false outer condition skips the inner block, else included, to the outer else.
        JumpCase{1, "endif", true, "bg outer_else"},
        JumpCase{1, "ENDIF", false, "bg after"},
        JumpCase{2, "endif", true, "bg inner_else"},
        JumpCase{2, "endif", false, "bg outer_then"},
        // From the outer else the search runs to its endif; `.if` does not open a level.
        JumpCase{8, "endif", true, "bg after"}));

TEST(ScriptParserJumpToLabel, LabelsCompareWithoutCase) {
  ScriptParser parser = Loaded("jump x\nbg skipped\n  Start:  \nbg target\n");
  parser.JumpToLabel("START", false);
  EXPECT_EQ(NextLine(parser), "bg target");
  // Full-width letters compare without case too.
  parser = Loaded("\xEF\xBC\xA1:\nbg wide\n");  // Ａ:
  parser.JumpToLabel("\xEF\xBD\x81", false);     // ａ
  EXPECT_EQ(NextLine(parser), "bg wide");
}

TEST(ScriptParserJumpToLabel, MissingTargetsEndTheScript) {
  ScriptParser parser = Loaded("bg a\nbg b\n");
  parser.JumpToLabel("nowhere", false);
  EXPECT_EQ(parser.ProgramCounter(), 2);
  EXPECT_FALSE(parser.Next());
  parser = Loaded("if x\nbg a\n");
  parser.Jump(1);
  parser.JumpToLabel("endif", true);
  EXPECT_FALSE(parser.Next());
}

TEST(ScriptParserJumpToLabel, DeepNestingNeedsNoStack) {
  std::string script;
  for (int i = 0; i < 100000; ++i) script += "if lflg[1] == 1\n";
  script += "bg deepest\n";
  for (int i = 0; i < 100000; ++i) script += "endif\n";
  script += "bg out\n";
  ScriptParser parser = Loaded(script, 1);
  parser.JumpToLabel("endif", true);
  EXPECT_EQ(NextLine(parser), "bg out");
}

TEST(ScriptParserJumpToSceneReplay, MatchesTheWholeMarkerLine) {
  ScriptParser parser = Loaded("replay other\nreplay  s1\nReplay s1\nreplay s1 x\nreplay s1\nbg here\n");
  parser.JumpToSceneReplay("s1");
  EXPECT_EQ(parser.ProgramCounter(), 5);
  EXPECT_EQ(NextLine(parser), "bg here");
  parser.Jump(0);
  parser.JumpToSceneReplay("none");
  EXPECT_EQ(parser.ProgramCounter(), 6);
}

const char* const kScenes =
    "bg first\n"         // 1
    "scene a\n"          // 2
    "【A】：one\n"       // 3
    "bg plain\n"         // 4
    ".bgm x\n"           // 5
    ".bustshot1 y\n"     // 6
    "scene b\n"          // 7
    "se[2] click\n"      // 8
    "【B】：two\n"       // 9
    "bg c\n"             // 10
    "bg d\n";            // 11

struct BackCase {
  const char* script;
  int start;  // 0-based index to search down from
  int pc;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << "start " << c.start; }

class BackToSceneCases : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackToSceneCases, RewindsToTheAsyncBlock) {
  ScriptParser parser = Loaded(GetParam().script);
  EXPECT_EQ(parser.BackToScript("scene", GetParam().start), GetParam().pc);
  EXPECT_EQ(parser.ProgramCounter(), GetParam().pc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackToSceneCases,
    ::testing::Values(BackCase{kScenes, 9, 4},    // scene b and the async lines above it
                      BackCase{kScenes, 6, 4},    // the start line itself is examined
                      BackCase{kScenes, 5, 1},    // scene a, nothing async above
                      BackCase{kScenes, 999, 4},  // beyond the end: search from the last line
                      BackCase{"scene x\nbg y\n", 1, 0},  // index 0 is never examined
                      BackCase{"bg a\nbg b\n", 1, 0},
                      BackCase{".bgm a\n.se b\nscene c\n", 2, 0}));  // block reaches the top

TEST(ScriptParserBackToScript, StartLineJoinsItsAsyncBlock) {
  ScriptParser parser = Loaded(kScenes);
  EXPECT_EQ(parser.BackToScript(7), 4);   // line 7 with the .bgm/.bustshot lines above
  EXPECT_EQ(parser.BackToScript(5), 4);
  EXPECT_EQ(parser.BackToScript(4), 3);   // not asynchronous above
  EXPECT_EQ(parser.BackToScript(0), 0);
  EXPECT_EQ(parser.BackToScript(INT_MIN), 0);
  EXPECT_EQ(parser.BackToScript(INT_MAX), parser.LineCount());
  parser = Loaded(".a\n.b\nbg c\n");
  EXPECT_EQ(parser.BackToScript(3), 0);
}

TEST(ScriptParserGetPreviousMessageAfterward, FindsTheLineAfterTheLastMessage) {
  ScriptParser parser = Loaded(kScenes);
  const std::vector<std::pair<int, int>> cases = {
      {11, 10},  // line 9 is the message: resume at line 10
      {9, 4},    // line 8 is `se[2]`, a command: the message above it is line 3
      {8, 4}, {4, 4}, {3, 0}, {1, 0}, {0, 0}, {500, 10}, {INT_MIN, 0}, {INT_MAX, 10}};
  for (const auto& [start, want] : cases)
    EXPECT_EQ(parser.GetPreviousMessageAfterward(start), want) << start;
}

TEST(ScriptParserQueries, NextTalkCharacterAndFirstScene) {
  ScriptParser parser = Loaded(
      "bg x\nscene erase\n.bgm y\n【Mio】：hi\nscene FILE:room\nscene\nnarration\n");
  EXPECT_EQ(parser.GetNextTalkCharacterName(0), "Mio");
  EXPECT_EQ(parser.GetNextTalkCharacterName(4), "");  // `scene` is skipped, narration has no name
  EXPECT_EQ(parser.GetNextTalkCharacterName(99), "");
  EXPECT_EQ(parser.GetFirstSceneName(), "FILE:room");
  const auto texture = parser.GetFirstSceneTexture([](std::string_view name) { return name.size(); });
  EXPECT_EQ(texture, 9u);
  EXPECT_FALSE(Loaded("bg x\n").GetFirstSceneName());
}

TEST(ScriptParserStatics, DepthScaleAndBoolText) {
  EXPECT_FLOAT_EQ(ScriptParser::ConvertZtoScale(0), 1.0f);
  EXPECT_NEAR(ScriptParser::ConvertZtoScale(1000), 1 - 1.6265 + 2.6876 - 3.2485 + 2.0403 - 0.4724, 1e-5);
  EXPECT_NEAR(ScriptParser::ConvertZtoScale(-500), 1 + 0.5937 + 0.402625 - 0.27765 + 0.0554, 1e-5);
  EXPECT_NEAR(ScriptParser::ConvertZtoScale(250), 0.7181, 1e-3);  // further away is smaller
  for (const char* falsy : {"false", "FALSE", "False", "0"})
    EXPECT_FALSE(ScriptParser::ConvertBoolStrToBool(falsy)) << falsy;
  for (const char* truthy : {"true", "1", "00", "no", "", " false"})
    EXPECT_TRUE(ScriptParser::ConvertBoolStrToBool(truthy)) << truthy;
}

}  // namespace
}  // namespace ADV::Common
