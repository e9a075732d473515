/*
 * Steps a SystemOverlayController through simulated frames and checks its alpha, its node's active
 * state and the actions it calls. The fixture owns the loop, the node tree and the controller;
 * actions built by Note append to `calls`, while RunUntil advances the loop and samples `alphas`.
 * A typical test starts a fade, steps frames until a condition holds, then runs on to show that
 * nothing further happens.
 */
#include "text_sound/system_overlay_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/node.h"

namespace ADV::Manager {
namespace {

constexpr double kFrame = Engine::FrameLoop::kFrameSeconds;

class SystemOverlayTest : public ::testing::Test {
 protected:
  // As the layout has it: clear and inactive.
  static Engine::UI::Node& MakeOverlay(Engine::UI::Node& root) {
    Engine::UI::Node& node = root.CreateChild("Overlay");
    node.AddComponent<Engine::UI::CanvasGroup>().Alpha(0);
    node.SetActive(false);
    return node;
  }
  Action Note(std::string what) {
    // `what` is copied because the action outlives this call; the captured `this` means it must
    // not run after the fixture is gone.
    return [this, what] { calls.push_back(what); };
  }
  // Steps frames until `done` holds (at most two seconds); the game time that took.
  double RunUntil(const std::function<bool()>& done) {
    const double start = loop.Time();
    // The condition is tested before each step, so one that already holds costs no frames and
    // returns zero, while one that never holds runs all 120.
    for (int i = 0; i < 120 && !done(); ++i) {
      loop.StepFrame();
      alphas.push_back(controller.Alpha());
    }
    return loop.Time() - start;
  }

  Engine::FrameLoop loop;
  Engine::UI::Node root{"ADV"};
  Engine::UI::Node& overlay = MakeOverlay(root);
  // Declared after the loop and overlay it is built on, so it is constructed after them and
  // destroyed before them.
  SystemOverlayController controller{overlay, loop};
  std::vector<std::string> calls;
  std::vector<float> alphas;
};

struct FadeCase {
  std::string name;
  std::function<void(SystemOverlayController&, Action)> start;
  // Expected right after the start, before any frame: a fade in jumps to 1 although the node was
  // built with alpha 0.
  float startAlpha;
  float endAlpha;
  bool activeAtEnd;
};

class OverlayFadeTest : public SystemOverlayTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(OverlayFadeTest, FadesOverHalfASecondThenCallsNextOnce) {
  GetParam().start(controller, Note("next"));
  EXPECT_TRUE(overlay.ActiveSelf());
  EXPECT_FLOAT_EQ(controller.Alpha(), GetParam().startAlpha);
  const double took = RunUntil([this] { return !calls.empty(); });
  EXPECT_GE(took, SystemOverlayController::kFadeSeconds - 1e-6);
  // Time moves in whole frames, so up to two frames of overshoot pass; 1e-6 absorbs rounding.
  EXPECT_LE(took, SystemOverlayController::kFadeSeconds + 2 * kFrame + 1e-6);
  EXPECT_FLOAT_EQ(controller.Alpha(), GetParam().endAlpha);
  EXPECT_EQ(overlay.ActiveSelf(), GetParam().activeAtEnd);

  // On its way the alpha moves one way only and passes through the middle values.
  const bool rising = GetParam().endAlpha > GetParam().startAlpha;
  bool sawMiddle = false;
  for (std::size_t i = 1; i < alphas.size(); ++i) {
    EXPECT_TRUE(rising ? alphas[i] >= alphas[i - 1] : alphas[i] <= alphas[i - 1]) << i;
    // A jump from one end to the other would satisfy the direction check, so a sample strictly
    // between 0.3 and 0.7 is required too.
    sawMiddle = sawMiddle || (alphas[i] > 0.3f && alphas[i] < 0.7f);
  }
  EXPECT_TRUE(sawMiddle);

  RunUntil([] { return false; });
  EXPECT_EQ(calls, std::vector<std::string>{"next"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayFadeTest,
    ::testing::Values(FadeCase{"Out", [](SystemOverlayController& c, Action next) { c.FadeOut(std::move(next)); }, 0, 1,
                               true},
                      FadeCase{"In", [](SystemOverlayController& c, Action next) { c.FadeIn(std::move(next)); }, 1, 0,
                               false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SystemOverlayTest, FadeOutInCallsNextAtBlackThenClearsOnItsOwn) {
  controller.FadeOutIn([this] {
    calls.push_back("next");
    EXPECT_FLOAT_EQ(controller.Alpha(), 1);  // the screen is black while next runs
  });
  RunUntil([this] { return !calls.empty(); });
  EXPECT_TRUE(overlay.ActiveSelf());
  // Measured from the frame in which next ran, so this covers the clearing half alone.
  const double took = RunUntil([this] { return !overlay.ActiveSelf(); });
  EXPECT_GE(took, SystemOverlayController::kFadeSeconds - 1e-6);
  EXPECT_FLOAT_EQ(controller.Alpha(), 0);
  RunUntil([] { return false; });
  EXPECT_EQ(calls, std::vector<std::string>{"next"});
}

TEST_F(SystemOverlayTest, ShowBlackIsOpaqueAtOnce) {
  controller.ShowBlack();
  EXPECT_TRUE(overlay.ActiveSelf());
  EXPECT_FLOAT_EQ(controller.Alpha(), 1);
  loop.StepFrame();
  EXPECT_FLOAT_EQ(controller.Alpha(), 1);
}

TEST_F(SystemOverlayTest, ANewFadeEndsTheRunningOneAndItsNextStillRunsOnce) {
  controller.FadeOut(Note("out"));
  for (int i = 0; i < 10; ++i) loop.StepFrame();
  controller.FadeIn(Note("in"));
  // No frame is stepped between FadeIn and this check, so the replaced fade's action must have run
  // before FadeIn returned.
  EXPECT_EQ(calls, std::vector<std::string>{"out"});
  EXPECT_FLOAT_EQ(controller.Alpha(), 1);  // the fade in starts from black
  RunUntil([] { return false; });
  EXPECT_EQ(calls, (std::vector<std::string>{"out", "in"}));
  EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(SystemOverlayTest, ShowBlackDuringAFadeInEndsItAndStaysBlack) {
  controller.FadeIn(Note("in"));
  loop.StepFrame();
  controller.ShowBlack();
  EXPECT_EQ(calls, std::vector<std::string>{"in"});
  // A fade in left running would clear the overlay during these frames.
  RunUntil([] { return false; });
  EXPECT_TRUE(overlay.ActiveSelf());
  EXPECT_FLOAT_EQ(controller.Alpha(), 1);
}

TEST_F(SystemOverlayTest, DestroyedMidFadeItCallsNothing) {
  auto early = std::make_unique<SystemOverlayController>(overlay, loop);
  early->FadeOut(Note("out"));
  loop.StepFrame();
  // Destruction differs from replacement: the pending action is dropped, where a new fade would
  // run it.
  early.reset();
  RunUntil([] { return false; });
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace ADV::Manager
