/*
 * Checks the small reading shown over a word: its kana-by-kana reveal, the conditions that show it
 * whole, its fade-out and where it is placed. The component takes the skip value and the message's
 * finished and empty states through lambdas over the fixture's fields, so a test plays the message
 * by setting a flag and stepping the loop. What SetRuby does at once is checked before any frame
 * runs; the rest needs Frames.
 */
#include "text_sound/ruby_item_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace ADV::Manager {
namespace {

class RubyItemControllerTest : public ::testing::Test {
 protected:
  RubyItemControllerTest() : root("Root"), label(root.CreateChild("Ruby")) {
    RubyItemController::Context context;
    context.loop = &loop;
    context.skip = [this] { return skip; };
    context.isMessageFinished = [this] { return finished; };
    context.isMessageEmpty = [this] { return empty; };
    ruby = &label.AddComponent<RubyItemController>(context);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }

  Engine::FrameLoop loop;
  Engine::UI::Node root;
  Engine::UI::Node& label;
  // The label node owns the component, so this pointer holds as long as root does. The loop is
  // declared before root and therefore outlives both.
  RubyItemController* ruby = nullptr;
  int skip = -1;
  bool finished = false;
  bool empty = false;
};

const Engine::Color kGrey{0.54f, 0.54f, 0.54f, 1};

TEST_F(RubyItemControllerTest, EachKanaFadesInOverThreeStagesBehindTheOnesShown) {
  // 0.16 s for a two-letter word read with five kana: one kana a frame.
  ruby->SetRuby({"東京", "とうきょう", false}, {0, 0, 0}, 0.16f, kGrey);
  EXPECT_TRUE(ruby->RubyText().Value().empty());
  // One row for each frame. A kana passes through alpha 00, 20, 80 and C0 on successive frames,
  // each one frame behind its neighbour. The grey 0.54 × 255 = 137.7 appears as 89, which is 137,
  // so the channel is cut and not rounded.
  const std::vector<std::string> expected = {
      "<color=#89898900>とうきょう</color>",
      "<color=#89898920>と</color><color=#89898900>うきょう</color>",
      "<color=#89898980>と</color><color=#89898920>う</color><color=#89898900>きょう</color>",
      "<color=#898989C0>と</color><color=#89898980>う</color><color=#89898920>き</color><color=#89898900>ょう</color>",
  };
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    Frames(1);
    EXPECT_EQ(ruby->RubyText().Value(), expected[frame]) << frame;
  }
  // The colour tags go all at once, although the first kana had only reached C0 and the last two
  // were still at 00.
  Frames(1);  // the last kana has begun: the reveal is over and the reading shows whole
  EXPECT_EQ(ruby->RubyText().Value(), "とうきょう");
}

TEST_F(RubyItemControllerTest, TheMessageCompletingShowsTheWholeReading) {
  // With a full second for the word, three frames cannot finish the reveal, so the whole reading
  // must come from the finished flag.
  ruby->SetRuby({"東京", "とうきょう", false}, {0, 0, 0}, 1.0f, kGrey);
  Frames(3);
  finished = true;
  Frames(1);
  EXPECT_EQ(ruby->RubyText().Value(), "とうきょう");
}

TEST_F(RubyItemControllerTest, SkipOrAFinishedMessageShowsItAtOnce) {
  skip = 2;
  ruby->SetRuby({"東京", "とうきょう", false}, {0, 0, 0}, 1.0f, kGrey);
  EXPECT_EQ(ruby->RubyText().Value(), "とうきょう");
  // Skip goes back to -1 so that the second word rests on the finished message alone.
  skip = -1;
  finished = true;
  ruby->SetRuby({"大阪", "おおさか", false}, {0, 0, 0}, 1.0f, kGrey);
  EXPECT_EQ(ruby->RubyText().Value(), "おおさか");
  ruby->SetRuby({"", "", false}, {0, 0, 0}, 1.0f, kGrey);  // nothing to reveal: no timer at all
  EXPECT_TRUE(ruby->RubyText().Value().empty());
}

TEST_F(RubyItemControllerTest, HideFadesOutAndStopsOnceTheMessageIsEmpty) {
  // A finished message shows the reading whole at once, so the fade below starts with no reveal
  // running.
  finished = true;
  ruby->SetRuby({"東京", "とうきょう", false}, {0, 0, 0}, 1.0f, kGrey);
  ruby->HideRuby(0.5f);
  Frames(10);
  EXPECT_LT(ruby->Alpha(), 1.0f);
  EXPECT_GT(ruby->Alpha(), 0.0f);
  // About a third of the 0.5 s has passed, so only the emptied message can bring the alpha to 0 on
  // the next frame.
  empty = true;
  Frames(1);
  EXPECT_EQ(ruby->Alpha(), 0.0f);
}

TEST_F(RubyItemControllerTest, ThePivotLandsOnThePositionInTheParentsBox) {
  Engine::UI::Node& parent = root.CreateChild("Text");
  Engine::UI::RectPlacement box;
  box.sizeDelta = {400, 200};
  box.pivot = {0, 1};  // the text's own origin at its top left
  parent.Transform().Placement(box);
  Engine::UI::Node& child = parent.CreateChild("Ruby");
  Engine::UI::RectPlacement placement;
  placement.anchorMin = placement.anchorMax = {1, 0};  // an anchor far from the parent's pivot
  placement.pivot = {0.5f, 0};
  placement.sizeDelta = {100, 20};
  child.Transform().Placement(placement);
  // Only the loop is given, so SetRuby has to work with the context's other members at their
  // defaults.
  auto& placed = child.AddComponent<RubyItemController>(RubyItemController::Context{&loop});
  placed.SetRuby({"東京", "とうきょう", false}, {30, -40, 0}, 1.0f, kGrey);
  const auto parentToStage = parent.Transform().LocalToStage();
  const auto corners = child.Transform().StageCorners();
  // The parent's pivot is its top left corner, so {30, -40} lies 30 to the right of that corner
  // and 40 below it.
  const Engine::Vector2 expected = parentToStage.Apply({30, -40});
  // The child's pivot {0.5, 0} is the middle of its bottom edge, whose ends are corners 2 and 3:
  // their mean x and the y of either give the pivot on the stage.
  EXPECT_NEAR((corners[2].x + corners[3].x) / 2, expected.x, 1e-3);
  EXPECT_NEAR(corners[3].y, expected.y, 1e-3);
}

}  // namespace
}  // namespace ADV::Manager
