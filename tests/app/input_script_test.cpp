// The scripted input file of a headless run: each event form, and the message for lines
// that cannot be read.
#include "app/headless/input_script.h"

#include <gtest/gtest.h>

namespace {

using App::InputEvent;
using App::InputScript;
using Kind = InputEvent::Kind;

struct Case {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  const char* name;
  const char* text;
  const char* error;  // empty when the line is fine
  // Rows that expect an error leave this and `number` at their defaults, since neither is compared
  // for them.
  Kind kind = Kind::Tap;
  int number = 0;
};

class InputScriptLine : public testing::TestWithParam<Case> {};

TEST_P(InputScriptLine, ParsesOrSaysWhy) {
  const Case& c = GetParam();
  const InputScript script = InputScript::Parse(c.text);
  EXPECT_EQ(script.error, c.error);
  // A text that fails must yield no events at all, and the checks below would index an empty list.
  if (*c.error != '\0') {
    EXPECT_TRUE(script.events.empty());
    return;
  }
  ASSERT_EQ(script.events.size(), 1u);
  // The frame is fixed here rather than held in the row, so each row without an error has to start
  // with 12.
  EXPECT_EQ(script.events[0].frame, 12);
  EXPECT_EQ(script.events[0].kind, c.kind);
  EXPECT_EQ(script.events[0].number, c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InputScriptLine,
    testing::Values(Case{"Save", "12 save 3", "", Kind::Save, 3},
                    Case{"QuickSaveSlot", "12 save 0", "", Kind::Save, 0},
                    Case{"LoadLastSlot", "12 load 199", "", Kind::Load, 199},
                    Case{"Quit", "12 quit", "", Kind::Quit},
                    Case{"ScreenShot", "12 screenshot", "", Kind::ScreenShot},
                    Case{"ScreenShotWithAName", "12 screenshot a.png", "line 1: `screenshot` takes 0 argument(s)"},
                    Case{"Choose", "12 choose 2", "", Kind::Choose, 2},
                    Case{"SlotPastTheLast", "12 save 200", "line 1: the slot must be a number from 0 to 199"},
                    Case{"NegativeSlot", "12 load -1", "line 1: the slot must be a number from 0 to 199"},
                    Case{"SlotNotANumber", "12 save three", "line 1: the slot must be a number from 0 to 199"},
                    Case{"SaveWithoutSlot", "12 save", "line 1: `save` takes 1 argument(s)"},
                    Case{"QuitWithASlot", "12 quit 3", "line 1: `quit` takes 0 argument(s)"},
                    Case{"UnknownEvent", "\n# note\n12 resume", "line 3: unknown event `resume`"}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames 30, 10, 30 come out as 10, 30, 30: save moves to the front, while load stays ahead of
// quit because it was written first.
TEST(InputScript, EventsComeInFrameOrderAndKeepTheirOrderWithinAFrame) {
  const InputScript script = InputScript::Parse("30 load 3\n10 save 3\n30 quit\n");
  ASSERT_TRUE(script.error.empty());
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(script.events[0].kind, Kind::Save);
  EXPECT_EQ(script.events[1].kind, Kind::Load);
  EXPECT_EQ(script.events[2].kind, Kind::Quit);
}

}  // namespace
