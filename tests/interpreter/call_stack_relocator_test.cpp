// Finding the callers' `call` lines of a saved call stack again in scripts edited after the save.
#include "interpreter/call_stack_relocator.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using ADV::Manager::CallStackRelocator;
using ADV::Manager::StackFrame;
using Outcome = CallStackRelocator::Outcome;

// The caller as it was at the save: its `call sub` is line 3, the frame's saved line.
constexpr const char* kMain =
    "scene FILE:bg_room\n"  // 1
    "【澪】：一つ目。\n"     // 2
    "call sub\n"            // 3
    "【澪】：戻った。\n";    // 4
constexpr const char* kSub = "【蓮】：呼ばれた。\n【蓮】：二つ目。\n";

std::string Lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

struct Expected {
  int line;
  Outcome outcome;
};

struct Case {
  const char* name;
  std::map<std::string, std::string> scripts;  // as they are now; a missing one cannot be read
  std::vector<StackFrame> frames;              // as saved, bottom first
  std::string playing;                         // the script the top frame called
  int playingLine;                             // where its play resumes
  std::vector<Expected> expected;              // bottom first
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CallStackRelocatorCase : public testing::TestWithParam<Case> {};

TEST_P(CallStackRelocatorCase, FindsTheCallsAgain) {
  const Case& c = GetParam();
  CallStackRelocator relocator([&c](const std::string& name) -> std::optional<std::string> {
    const auto found = c.scripts.find(name);
    if (found == c.scripts.end()) return std::nullopt;
    return found->second;
  });
  const std::vector<CallStackRelocator::Relocated> relocated = relocator.Relocate(c.frames, c.playing, c.playingLine);
  ASSERT_EQ(relocated.size(), c.expected.size());
  for (std::size_t i = 0; i < relocated.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(relocated[i].frame.Name, c.frames[i].Name);
    EXPECT_EQ(relocated[i].frame.ProgramCounter, c.expected[i].line);
    EXPECT_EQ(relocated[i].outcome, c.expected[i].outcome);
    EXPECT_EQ(relocated[i].savedLine, c.frames[i].ProgramCounter);
  }
}

std::vector<StackFrame> Frames(std::initializer_list<std::pair<const char*, int>> frames) {
  std::vector<StackFrame> out;
  for (const auto& [name, line] : frames) out.push_back(StackFrame{name, line, nullptr, nullptr});
  return out;
}

// A caller of two labels of `mid`, and `mid` calling `sub` from each label's part; for the
// two-level case, `mid` has one line inserted at its top, `main` five.
constexpr const char* kMidEdited = "lwrk[1] = 1\na:\ncall sub\nreturn\nb:\ncall sub\nreturn\n";  // b's call: 6
const std::string kMainOfLabelsEdited = Lines(5, "wait TIME:10") + "call mid:a\ncall mid:b\n";  // 6 and 7

INSTANTIATE_TEST_SUITE_P(
    Edits, CallStackRelocatorCase,
    testing::Values(
        Case{"Unchanged", {{"main", kMain}, {"sub", kSub}}, Frames({{"main", 3}}), "sub", 2,
             {{3, Outcome::AtSavedLine}}},
        Case{"FiveLinesInsertedAboveTheCall", {{"main", Lines(5, "lwrk[9] = 1") + kMain}, {"sub", kSub}},
             Frames({{"main", 3}}), "sub", 2, {{8, Outcome::Moved}}},
        Case{"LinesRemovedAboveTheCall", {{"main", "call sub\n【澪】：戻った。\n"}, {"sub", kSub}},
             Frames({{"main", 3}}), "sub", 2, {{1, Outcome::Moved}}},
        // No call of the script is left: the caller returns to its saved line, kept inside the
        // script when that has become shorter.
        Case{"CallRemoved", {{"main", "scene FILE:bg_room\n【澪】：一つ目。\n\n【澪】：戻った。\n"}, {"sub", kSub}},
             Frames({{"main", 3}}), "sub", 2, {{3, Outcome::Missing}}},
        Case{"CallRemovedFromAShorterScript", {{"main", "【澪】：戻った。\n"}, {"sub", kSub}}, Frames({{"main", 3}}),
             "sub", 2, {{1, Outcome::Missing}}},
        // A call of another script at the saved line is not the saved call.
        Case{"AnotherCallAtTheSavedLine",
             {{"main", "scene FILE:bg_room\n\ncall other\n\ncall sub\n"}, {"sub", kSub}, {"other", ""}},
             Frames({{"main", 3}}), "sub", 2, {{5, Outcome::Moved}}},
        // Two calls of the script: the one nearer the saved line wins, the upper one on a tie.
        Case{"TwoCallsNearestBelow", {{"main", "call sub\n" + Lines(7, "wait TIME:10") + "call sub\n"}, {"sub", kSub}},
             Frames({{"main", 7}}), "sub", 2, {{9, Outcome::Moved}}},
        Case{"TwoCallsNearestAbove", {{"main", "call sub\n" + Lines(7, "wait TIME:10") + "call sub\n"}, {"sub", kSub}},
             Frames({{"main", 4}}), "sub", 2, {{1, Outcome::Moved}}},
        Case{"TwoCallsTieTakesTheUpper", {{"main", "call sub\n\n\ncall sub\n"}, {"sub", kSub}}, Frames({{"main", 2}}),
             "sub", 1, {{1, Outcome::Moved}}},
        Case{"TwoCallsOneStillAtTheSavedLine", {{"main", "call sub\ncall sub\n"}, {"sub", kSub}},
             Frames({{"main", 2}}), "sub", 1, {{2, Outcome::AtSavedLine}}},
        // The called script is named by its last path component.
        Case{"CallThroughAPath", {{"main", "\n\n\n\ncall scenario/sub\n"}, {"sub", kSub}}, Frames({{"main", 3}}),
             "sub", 2, {{5, Outcome::Moved}}},
        // Calls of two labels: the label that the called script's point lies after wins over
        // the call nearer the saved line.
        Case{"LabelAboveThePointWins",
             {{"main", "call sub:a\n\n\ncall sub:b\n"}, {"sub", "a:\n【蓮】：一。\nb:\n【蓮】：二。\n"}},
             Frames({{"main", 2}}), "sub", 4, {{4, Outcome::Moved}}},
        Case{"LabelBelowThePointLoses",
             {{"main", "call sub:b\n\n\ncall sub:a\n"}, {"sub", "a:\n【蓮】：一。\nb:\n【蓮】：二。\n"}},
             Frames({{"main", 2}}), "sub", 2, {{4, Outcome::Moved}}},
        // A label the called script does not have cannot lead to the point.
        Case{"MissingLabelLoses", {{"main", "call sub:gone\n\n\ncall sub\n"}, {"sub", kSub}},
             Frames({{"main", 2}}), "sub", 2, {{4, Outcome::Moved}}},
        // Each caller is found by the point its callee has now: `mid`'s call moved into b's
        // part, so `main` is the caller of `mid:b`.
        Case{"TwoLevelsEachMoved", {{"main", kMainOfLabelsEdited}, {"mid", kMidEdited}, {"sub", kSub}},
             Frames({{"main", 2}, {"mid", 5}}), "sub", 2, {{7, Outcome::Moved}, {6, Outcome::Moved}}},
        // A caller that cannot be read keeps its frame; the frames below go on from it.
        Case{"CallerCannotBeRead", {{"main", Lines(2, "") + kMain}, {"sub", kSub}},
             Frames({{"main", 3}, {"mid", 4}}), "sub", 2, {{3, Outcome::Missing}, {4, Outcome::NoScript}}},
        Case{"NoFrames", {{"sub", kSub}}, {}, "sub", 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
