#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "message_test_support.h"

namespace ADV::Manager {
namespace {

using Testing::MessageFixture;

class MessageRevealTest : public MessageFixture {
 protected:
  // Every distinct text the visible element shows until the reveal is complete.
  std::vector<std::string> ShownUntilFinished() {
    std::vector<std::string> shown;
    for (int frame = 0; frame < 1000 && !controller->IsFinish; ++frame) {
      Frames(1);
      if (!Shown().empty() && (shown.empty() || shown.back() != Shown())) shown.push_back(Shown());
    }
    return shown;
  }
};

TEST_F(MessageRevealTest, EachLetterPassesThroughFourAlphasOneStageAStep) {
  controller->MakeDisplayTextList("ABC", Engine::Color{0.54f, 0.54f, 0.54f, 1}, false);
  const std::vector<std::string> expected = {
      "<color=#89898900>ABC</color>",
      "<color=#89898920>A</color><color=#89898900>BC</color>",
      "<color=#89898980>A</color><color=#89898920>B</color><color=#89898900>C</color>",
      "<color=#898989C0>A</color><color=#89898980>B</color><color=#89898920>C</color><color=#89898900></color>",
      "A<color=#898989C0>B</color><color=#89898980>C</color><color=#89898900></color>",
      "AB<color=#898989C0>C</color><color=#89898900></color>",
      "ABC<color=#89898900></color>",
  };
  ASSERT_EQ(controller->DisplayTexts().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(controller->DisplayTexts()[i].Text, expected[i]) << i;
    EXPECT_EQ(controller->DisplayTexts()[i].Num, static_cast<int>(i));
  }
  EXPECT_EQ(controller->FormatedText(), "ABC");
  EXPECT_TRUE(Shown().empty());  // a new text starts empty
}

struct SpeedCase {
  std::string name;
  float interval;
  std::vector<int> nums;  // the steps kept, by their numbers
  bool longerThanSteps;   // the reveal takes more frames than it has steps
};

class RevealSpeedTest : public MessageRevealTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RevealSpeedTest, ShowsTheKeptStepsOnePerTickThenTheWholeText) {
  const SpeedCase& speed = GetParam();
  Reveal("あいうえおかきくけこ", speed.interval);
  std::vector<int> nums;
  for (const MessageController::DisplayText& step : controller->DisplayTexts()) nums.push_back(step.Num);
  EXPECT_EQ(nums, speed.nums);
  const std::uint64_t start = static_cast<std::uint64_t>(loop.FrameCount());
  const std::vector<std::string> shown = ShownUntilFinished();
  // The timer never puts step 0 up: the text starts empty and goes on from step 1.
  ASSERT_EQ(shown.size(), nums.size());
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) EXPECT_EQ(shown[i], controller->DisplayTexts()[i + 1].Text);
  EXPECT_EQ(shown.back(), "あいうえおかきくけこ");
  const auto frames = static_cast<std::size_t>(loop.FrameCount()) - start;
  EXPECT_EQ(frames > nums.size(), speed.longerThanSteps) << frames;
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, RevealSpeedTest,
    ::testing::Values(SpeedCase{"OneStepAFrame", 0.016f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, false},
                      // Doubled once to 0.02 s: every step kept, at a slower pace than asked for.
                      SpeedCase{"DoubledOnce", 0.01f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, true},
                      SpeedCase{"DoubledTwiceEverySecondStep", 0.005f, {0, 2, 4, 6, 8, 10, 12}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(MessageRevealTest, BelowTwoMillisecondsTheTextIsCompleteAtOnce) {
  Reveal("あいう", 0.001f, true);
  EXPECT_TRUE(controller->IsFinish);
  EXPECT_EQ(Shown(), "あいう\u25BC");
  EXPECT_EQ(controller->DisplayItemNum(), 6);
}

TEST_F(MessageRevealTest, ATapCompletesAtTheNextTickAndTheNextTapPassesOn) {
  Reveal("あいうえおかきくけこ", 0.016f);
  Frames(3);
  EXPECT_FALSE(controller->Skip());
  EXPECT_FALSE(controller->IsFinish);
  Frames(1);
  EXPECT_TRUE(controller->IsFinish);
  EXPECT_EQ(Shown(), "あいうえおかきくけこ");
  EXPECT_TRUE(controller->Skip());
}

TEST_F(MessageRevealTest, SettingIsFinishFromOutsideEndsTheRevealWholeAtTheNextTick) {
  Reveal("あいうえお", 0.05f);
  Frames(4);
  controller->IsFinish = true;
  Frames(3);
  EXPECT_EQ(Shown(), "あいうえお");
}

TEST_F(MessageRevealTest, PlayerSkipCompletesAtTheFirstTick) {
  skip = 5;
  Reveal("あいうえおかきくけこ", 0.016f);
  EXPECT_EQ(FramesUntilFinished(), 1);
  EXPECT_EQ(Shown(), "あいうえおかきくけこ");
}

TEST_F(MessageRevealTest, OnlyTheTaggedFirstLetterTakesTheTagColour) {
  controller->MakeDisplayTextList("<color=#FF0000>あ</color>いう", Engine::Color{0.54f, 0.54f, 0.54f, 1}, false);
  EXPECT_EQ(controller->FormatedText(), "あいう");
  EXPECT_EQ(controller->GetColorStringFromLetterIndex(0), "#FF0000");
  EXPECT_EQ(controller->GetColorStringFromLetterIndex(1), "#898989");
  const auto& steps = controller->DisplayTexts();
  EXPECT_EQ(steps[1].Text, "<color=#FF000020>あ</color><color=#89898900>いう</color>");
  EXPECT_EQ(steps[2].Text, "<color=#FF000080>あ</color><color=#89898920>い</color><color=#89898900>う</color>");
  EXPECT_EQ(steps[5].Text, "<color=#FF0000>あ</color>い<color=#898989C0>う</color><color=#89898900></color>");
}

TEST_F(MessageRevealTest, ReadTextIsDarkerOnlyWhenTheSettingSaysSo) {
  struct Case {
    bool read;
    bool setting;
    float grey;
  };
  for (const Case& c : {Case{false, true, 0.54f}, Case{true, true, 0.3f}, Case{true, false, 0.54f}}) {
    readColor = c.setting;
    controller->SetMessage("あ", c.read, false, false);
    Frames(20);
    EXPECT_FLOAT_EQ(visible->Color().r, c.grey) << c.read << c.setting;
    EXPECT_FLOAT_EQ(visible->Color().a, 1.0f);
  }
}

TEST_F(MessageRevealTest, TheClickWaitMarkBlinksButNeverInAutoMode) {
  Reveal("あい", 0.001f, true);
  EXPECT_TRUE(controller->IsShowClickWait());
  EXPECT_EQ(Shown(), "あい\u25BC");
  Frames(30);  // 0.5 s: one blink
  EXPECT_EQ(Shown(), "あい");
  Frames(30);
  EXPECT_EQ(Shown(), "あい\u25BC");

  autoMode = true;
  Reveal("うえ", 0.016f, true);
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    EXPECT_EQ(Shown().find("\u25BC"), std::string::npos) << frame;
  }
  EXPECT_EQ(Shown(), "うえ");
}

// The state dump reports the mark from IsShowClickWait: it must say what the text shows, also
// once the next message has taken over from a blinking mark.
TEST_F(MessageRevealTest, TheMarkIsReportedShownExactlyWhileItShows) {
  const auto agree = [this](const char* when) {
    EXPECT_EQ(controller->IsShowClickWait(), Shown().ends_with("\u25BC")) << when << ": " << Shown();
  };
  Reveal("あい", 0.001f, true);
  agree("the mark after the text");
  Reveal("うえお", 0.05f, true);
  for (int frame = 0; frame < 10; ++frame, Frames(1)) agree("the next message revealing");
  ASSERT_GT(FramesUntilFinished(), 0);
  agree("the next message complete");
  controller->ResetText();
  agree("after a reset");
  // A run continued after a click: the letters shown stay, the mark goes as the next part starts.
  interval = 0.05f;
  controller->SetMessage("さし", false, true, true);
  ASSERT_GT(FramesUntilFinished(), 0);
  for (int frame = 0; frame < 60 && !controller->IsShowClickWait(); ++frame) Frames(1);
  controller->SetMessage("すせ", false, false, true);
  for (int frame = 0; frame < 10; ++frame, Frames(1)) {
    agree("a continued run revealing");
    EXPECT_EQ(Plain(Shown()).substr(0, std::string("さし").size()), "さし") << frame;
  }
  Reveal("か", 0.001f, true);
  autoMode = true;
  Reveal("きく", 0.016f, true);
  for (int frame = 0; frame < 60; ++frame, Frames(1)) agree("in auto mode");
}

TEST_F(MessageRevealTest, ResetTextEndsTheBlinking) {
  Reveal("あい", 0.001f, true);
  controller->ResetText();
  EXPECT_TRUE(controller->IsFinish);
  EXPECT_TRUE(controller->FormatedText().empty());
  Frames(90);
  EXPECT_TRUE(Shown().empty());
}

// A long message: the strings of all steps would take n² bytes, so they are built per tick.
// A message longer than its window ends at the window's last line with an ellipsis.
TEST_F(MessageRevealTest, AFiveThousandLetterMessageIsCutAtTheWindow) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "あいうえお";
  Reveal(text, 0.016f);
  const std::string& original = controller->OriginalText();
  EXPECT_EQ(std::count(original.begin(), original.end(), '\n'), 7) << "eight lines of 25 units fit 200";
  EXPECT_TRUE(original.ends_with("\u2026"));
  EXPECT_TRUE(controller->StepsPrepared());
  EXPECT_GT(FramesUntilFinished(), 0);
  EXPECT_EQ(Shown(), original);
}

// An element tall enough for all of it: the steps of a long text are built at their ticks.
TEST_F(MessageRevealTest, AFiveThousandLetterMessageBuildsItsStepsAtTheirTicks) {
  for (Engine::UI::Text* text : {visible, all}) {
    Engine::UI::RectPlacement placement;
    placement.sizeDelta = {kWidth, 10000};
    text->GetNode().Transform().Placement(placement);
  }
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "あいうえお";
  Reveal(text, 0.016f);
  // The line breaks the layout put in are letters of the reveal too.
  const std::string& part = controller->FormatedText();
  const auto breaks = static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
  ASSERT_EQ(controller->DisplayTexts().size(), 5004u + breaks);
  EXPECT_FALSE(controller->StepsPrepared());
  std::size_t held = 0;
  for (const auto& step : controller->DisplayTexts()) held += step.Text.size();
  EXPECT_EQ(held, 0u);
  Frames(10);
  const std::string shown = Shown();
  EXPECT_EQ(shown, controller->StepText(10));
  EXPECT_EQ(Plain(shown), Plain(controller->OriginalText()));  // the invisible rest keeps the layout
  EXPECT_EQ(shown.find("<color="), std::string("あいうえおあい").size());  // step 10: seven letters fully shown
  EXPECT_TRUE(controller->Skip() == false);
  Frames(1);
  EXPECT_EQ(Shown(), controller->OriginalText());
}

TEST_F(MessageRevealTest, ShortMessagesHaveEveryStepReadyBeforeTheReveal) {
  Reveal(std::string(MessageController::kMaxPreparedLetters - 20, 'a'), 0.016f);
  EXPECT_TRUE(controller->StepsPrepared());
  EXPECT_EQ(controller->DisplayTexts()[7].Text, controller->StepText(7));
  EXPECT_FALSE(controller->DisplayTexts()[7].Text.empty());
}

struct MalformedCase {
  std::string name;
  std::string message;
  std::string letters;  // what must show, as written
};

class MalformedTagTest : public MessageRevealTest, public ::testing::WithParamInterface<MalformedCase> {};

// Nothing that is not a whole tag pair is swallowed or turns into colour: not in any step,
// not in the complete text.
TEST_P(MalformedTagTest, ShowsTheLettersAsWritten) {
  Reveal(GetParam().message, 0.016f);
  EXPECT_EQ(controller->FormatedText(), GetParam().letters);
  for (int i = 0; i < static_cast<int>(controller->DisplayTexts().size()); ++i) {
    EXPECT_EQ(Plain(controller->StepText(i)), GetParam().letters) << i;
  }
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_EQ(Plain(Shown()), GetParam().letters);
  for (const Engine::UI::TextRun& run : Engine::UI::RichText::Parse(Shown())) {
    // Only the well-formed pair is coloured; a letter '<' sits in a tag of the text's own colour.
    if (run.color && run.text != "<") EXPECT_EQ(run.text, "c") << run.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTagTest,
    ::testing::Values(
        MalformedCase{"ThreeDigits", "a<color=#F00>b</color>", "a<color=#F00>b</color>"},
        MalformedCase{"Unclosed", "a<color=#FF0000>b", "a<color=#FF0000>b"},
        MalformedCase{"EightDigits", "<color=#FF000080>ab</color>", "<color=#FF000080>ab</color>"},
        MalformedCase{"NestedOuterStays", "<color=#00FF00>a<color=#FF0000>c</color>b</color>",
                      "<color=#00FF00>acb</color>"},
        MalformedCase{"StrayClosing", "a</color>b<color=#FF0000>c</color>", "a</color>bc"},
        MalformedCase{"OtherTag", "<b>x</b>", "<b>x</b>"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ADV::Manager
