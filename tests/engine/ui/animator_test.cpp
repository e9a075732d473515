/*
 * Drives an Animator through the states of a small dialog and checks which state it reaches, which
 * events it fires and what its clips write to the nodes. A controller holds parameters, clips,
 * states and transitions that refer to each other by index; the scene puts it on a node and
 * records fired events as strings. Tests set a parameter or jump to a state, then step the canvas
 * in frames of 1/60 s, directly or through a frame loop, since parameters take effect during an
 * update. Some tests build their own controllers for property writes and blending.
 */
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/loop/fake_time_source.h"
#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace Engine::UI {
namespace {

constexpr double kFrame = 1.0 / 60;

// The keys are {time, value} pairs in rising time. The path is relative to the animator's node,
// and an empty one means that node itself.
AnimationCurve Curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                     AnimationCurve::Interpolation interpolation = AnimationCurve::Interpolation::Linear) {
  AnimationCurve curve;
  curve.path = std::move(path);
  curve.property = property;
  curve.interpolation = interpolation;
  curve.keys = std::move(keys);
  return curve;
}

// A dialog: Closed -(trigger Open)-> Opening -(end of clip)-> Shown (looping, "Tick" at 0.25 s)
// -(trigger Close)-> Closing (ends with "CloseDialog"); any state -(bool Reset)-> Closed.
std::shared_ptr<AnimatorController> DialogController() {
  auto controller = std::make_shared<AnimatorController>();
  // The index in this list is what a transition condition names: {0, true} below waits for Open,
  // {2, true} for Reset.
  controller->parameters = {{"Open", AnimatorParameter::Type::Trigger, false},
                            {"Close", AnimatorParameter::Type::Trigger, false},
                            {"Reset", AnimatorParameter::Type::Bool, false}};
  // Each clip gives its name, length in seconds, whether it loops, its curves and its {time, name}
  // events. An event placed at the clip's length, such as Opened at 0.5 s, must still fire when
  // the clip ends.
  controller->clips = {
      {"Hidden", 0, false, {Curve("Panel", AnimatedProperty::Alpha, {{0, 0}})}, {}},
      {"Open", 0.5f, false, {Curve("Panel", AnimatedProperty::Alpha, {{0, 0}, {0.5f, 1}})}, {{0.5f, "Opened"}}},
      {"Idle", 1.0f, true, {Curve("Panel", AnimatedProperty::Alpha, {{0, 1}})}, {{0.25f, "Tick"}}},
      {"Close", 0.3f, false, {Curve("Panel", AnimatedProperty::Alpha, {{0, 1}, {0.3f, 0}})}, {{0.3f, "CloseDialog"}}},
  };
  // The first number picks the clip, so Opening plays clip 1 and Shown plays clip 2. State 0 is
  // where the animator starts.
  controller->states = {{"Closed", 0, 1}, {"Opening", 1, 1}, {"Shown", 2, 1}, {"Closing", 3, 1}};
  // From, to, conditions, exit time and blend time. Opening to Shown has no condition: its exit
  // time of 1.0 is a fraction of the clip, so it leaves after 0.5 s.
  controller->transitions = {
      {0, 1, {{0, true}}, std::nullopt, 0},
      {1, 2, {}, 1.0f, 0},
      {2, 3, {{1, true}}, std::nullopt, 0},
      {AnimatorTransition::kAnyState, 0, {{2, true}}, std::nullopt, 0},
  };
  return controller;
}

struct AnimatorScene {
  Canvas canvas;
  Node& dialog = canvas.Root().CreateChild("Dialog");
  Node& panel = dialog.CreateChild("Panel");
  Animator& animator = dialog.AddComponent<Animator>();
  std::vector<std::string> events;

  AnimatorScene() {
    panel.AddComponent<CanvasGroup>();
    animator.Controller(DialogController());
    for (const char* name : {"Opened", "Tick", "CloseDialog"}) {
      animator.OnEvent(name, [this, name] { events.push_back(name); });
    }
  }
  // Rounds to the nearest whole frame, because a quotient such as 0.6 / kFrame may land just below
  // 36 and truncation would lose a frame.
  void Advance(double seconds) {
    for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames) canvas.Update(kFrame);
  }
  float PanelAlpha() const { return panel.GetComponent<CanvasGroup>()->Alpha(); }
};

struct StateCase {
  std::string name;
  std::function<void(AnimatorScene&)> act;
  std::string expectedState;
  std::vector<std::string> expectedEvents;
};

class AnimatorStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(AnimatorStateTest, ParametersAndExitTimesDriveTheStates) {
  AnimatorScene scene;
  GetParam().act(scene);
  EXPECT_EQ(scene.animator.CurrentStateName(), GetParam().expectedState);
  EXPECT_EQ(scene.events, GetParam().expectedEvents);
}

// The case name becomes part of the test's name, so it must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorStateTest,
    ::testing::Values(
        StateCase{"StaysInTheDefaultState", [](AnimatorScene& s) { s.Advance(1); }, "Closed", {}},
        StateCase{"TriggerFires",
                  [](AnimatorScene& s) {
                    s.Advance(kFrame);
                    s.animator.SetTrigger("Open");
                    s.Advance(kFrame);
                  },
                  "Opening", {}},
        StateCase{"ExitTimeMovesOnAtTheClipsEnd",
                  [](AnimatorScene& s) {
                    s.animator.SetTrigger("Open");
                    s.Advance(0.6);
                  },
                  "Shown", {"Opened"}},
        StateCase{"LoopingClipFiresItsEventsEachPass",
                  [](AnimatorScene& s) {
                    s.animator.SetTrigger("Open");
                    s.Advance(0.6);
                    // Shown has then run for about 2.1 s. Its one-second clip ticks at 0.25 and
                    // 1.25 s, and 2.25 s is not reached.
                    s.Advance(2.0);
                  },
                  "Shown", {"Opened", "Tick", "Tick"}},
        StateCase{"TriggerIsUsedUp",
                  [](AnimatorScene& s) {
                    s.animator.SetTrigger("Open");
                    s.Advance(0.1);
                    // The jump back to Closed would let a trigger that was still set open the
                    // dialog again within the second that follows.
                    s.animator.Play("Closed");
                    s.Advance(1);
                  },
                  "Closed", {}},
        StateCase{"TriggerWaitsUntilATransitionCanUseIt",
                  [](AnimatorScene& s) {
                    // Nothing leaves Closed or Opening on this trigger, so it stays set until
                    // Shown. The dialog then closes at once, before the Tick at 0.25 s.
                    s.animator.SetTrigger("Close");
                    s.animator.SetTrigger("Open");
                    s.Advance(0.6);
                    s.Advance(0.5);
                  },
                  "Closing", {"Opened", "CloseDialog"}},
        StateCase{"ResetTriggerForgetsIt",
                  [](AnimatorScene& s) {
                    s.animator.SetTrigger("Open");
                    s.animator.ResetTrigger("Open");
                    s.Advance(0.5);
                  },
                  "Closed", {}},
        StateCase{"AnyStateTransitionDoesNotReenterItsTarget",
                  [](AnimatorScene& s) {
                    s.animator.SetTrigger("Open");
                    s.Advance(0.2);
                    // A bool is not used up like a trigger, so the condition stays true on every
                    // later frame although Closed is already current.
                    s.animator.SetBool("Reset", true);
                    s.Advance(0.5);
                  },
                  "Closed", {}},
        StateCase{"PlayJumpsAtOnce",
                  [](AnimatorScene& s) {
                    // Starting halfway leaves 0.15 s of the 0.3 s clip, so 0.2 s reaches the event
                    // at its end; from the beginning it would not.
                    s.animator.Play("Closing", 0.5f);
                    s.Advance(0.2);
                  },
                  "Closing", {"CloseDialog"}},
        StateCase{"SpeedScalesTime",
                  [](AnimatorScene& s) {
                    s.animator.Speed(2);
                    s.animator.SetTrigger("Open");
                    s.Advance(0.3);
                  },
                  "Shown", {"Opened"}}),
    [](const auto& info) { return info.param.name; });

TEST(AnimatorCurves, InterpolateHoldAndStepBetweenKeys) {
  // Between keys the value moves in proportion: at 1.5 it is 10 + 0.5 * (30 - 10) = 20. Before the
  // first key and after the last, the nearest key's value holds.
  const AnimationCurve linear = Curve("", AnimatedProperty::PositionX, {{0, 0}, {1, 10}, {2, 30}});
  EXPECT_EQ(linear.Evaluate(-1), 0);
  EXPECT_EQ(linear.Evaluate(0.5f), 5);
  EXPECT_EQ(linear.Evaluate(1.5f), 20);
  EXPECT_EQ(linear.Evaluate(9), 30);
  const AnimationCurve step =
      Curve("", AnimatedProperty::Active, {{0, 0}, {1, 1}}, AnimationCurve::Interpolation::Step);
  EXPECT_EQ(step.Evaluate(0.99f), 0);
  EXPECT_EQ(step.Evaluate(1), 1);
  const AnimationCurve smooth =
      Curve("", AnimatedProperty::PositionX, {{0, 0}, {1, 1}}, AnimationCurve::Interpolation::Smooth);
  EXPECT_LT(smooth.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0);
}

TEST(AnimatorClips, WriteTheirPropertiesToTheNodesBelow) {
  AnimatorScene scene;
  scene.animator.SetTrigger("Open");
  scene.Advance(0.25);
  // 15 of the clip's 30 frames give 0.5. One frame changes alpha by about 0.033, so the tolerance
  // allows for one frame either way.
  EXPECT_NEAR(scene.PanelAlpha(), 0.5f, 0.04f);
  scene.Advance(0.5);
  EXPECT_EQ(scene.PanelAlpha(), 1);

  // Without a group, alpha goes to the graphic; positions, scale, rotation and activity too.
  auto controller = std::make_shared<AnimatorController>();
  controller->clips = {{"All",
                        1,
                        false,
                        {Curve("Icon", AnimatedProperty::Alpha, {{0, 0.25f}}),
                         Curve("Icon", AnimatedProperty::ColorR, {{0, 0.5f}}),
                         Curve("Icon", AnimatedProperty::PositionY, {{0, 40}}),
                         Curve("Icon", AnimatedProperty::ScaleX, {{0, 2}}),
                         Curve("Icon", AnimatedProperty::Rotation, {{0, 90}}),
                         Curve("Icon/Badge", AnimatedProperty::Active, {{0, 0}}),
                         Curve("Missing", AnimatedProperty::PositionX, {{0, 1}})},
                        {}}};
  controller->states = {{"All", 0, 1}};
  Canvas canvas;
  Node& icon = canvas.Root().CreateChild("Icon");
  Image& image = icon.AddComponent<Image>();
  Node& badge = icon.CreateChild("Badge");
  // A depth unlike the x and y scale shows whether the ScaleX curve rewrites the whole vector.
  icon.Transform().LocalScale({1, 1, 300});
  canvas.Root().AddComponent<Animator>().Controller(controller);
  Log::Capture log;
  canvas.Update(kFrame);
  canvas.Update(kFrame);
  EXPECT_EQ(image.Color(), (Color{0.5f, 1, 1, 0.25f}));
  EXPECT_EQ(icon.Transform().AnchoredPosition(), (Vector2{0, 40}));
  EXPECT_EQ(icon.Transform().LocalScale(), (Vector3{2, 1, 300}));  // depth untouched
  EXPECT_EQ(icon.Transform().LocalEulerAngles().z, 90);
  EXPECT_FALSE(badge.ActiveSelf());
  EXPECT_EQ(log.Lines().size(), 1u);  // the missing node, once
  EXPECT_TRUE(log.Contains("Missing"));
}

TEST(AnimatorClips, TransitionsBlendTheTwoClips) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Go", AnimatorParameter::Type::Trigger, false}};
  controller->clips = {{"Left", 1, true, {Curve("", AnimatedProperty::PositionX, {{0, 0}})}, {}},
                       {"Right", 1, true, {Curve("", AnimatedProperty::PositionX, {{0, 100}})}, {}}};
  controller->states = {{"Left", 0, 1}, {"Right", 1, 1}};
  controller->transitions = {{0, 1, {{0, true}}, std::nullopt, 0.5f}};
  Canvas canvas;
  Node& node = canvas.Root().CreateChild("Node");
  Animator& animator = node.AddComponent<Animator>();
  animator.Controller(controller);
  canvas.Update(kFrame);
  animator.SetTrigger("Go");
  canvas.Update(kFrame);  // the transition starts
  // 15 frames are half of the 0.5 s blend, so x lies halfway between 0 and 100. A frame is worth
  // about 3.3, which means the frame that starts the transition adds nothing to the blend.
  for (int i = 0; i < 15; ++i) canvas.Update(kFrame);
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_EQ(animator.CurrentStateName(), "Right");
  EXPECT_NEAR(node.Transform().AnchoredPosition().x, 50, 0.5);
  for (int i = 0; i < 20; ++i) canvas.Update(kFrame);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(node.Transform().AnchoredPosition().x, 100);
}

TEST(AnimatorHandlers, EnterAndExitBracketStatesAndEventsAtZeroFireOnEntry) {
  AnimatorScene scene;
  auto controller = std::make_shared<AnimatorController>(*DialogController());
  controller->clips[1].events.push_back({0, "Started"});
  scene.animator.Controller(controller);
  for (const char* state : {"Closed", "Opening", "Shown"}) {
    scene.animator.OnStateEnter(state, [&scene, state] { scene.events.push_back(std::string("enter ") + state); });
    scene.animator.OnStateExit(state, [&scene, state] { scene.events.push_back(std::string("exit ") + state); });
  }
  scene.animator.OnEvent("Started", [&scene] { scene.events.push_back("Started"); });
  scene.animator.SetTrigger("Open");
  scene.Advance(0.6);
  EXPECT_EQ(scene.events, (std::vector<std::string>{"enter Closed", "exit Closed", "enter Opening", "Started",
                                                    "Opened", "exit Opening", "enter Shown"}));
}

TEST(AnimatorHandlers, AnEventMayCloseTheScreenOrJumpElsewhere) {
  AnimatorScene scene;
  // The handler destroys the node that owns the animator while that animator is still updating,
  // and the remaining frames must run without it.
  scene.animator.OnEvent("CloseDialog", [&scene] { scene.dialog.Destroy(); });
  scene.animator.Play("Closing");
  scene.Advance(1);
  EXPECT_EQ(scene.canvas.Root().ChildCount(), 0);

  AnimatorScene jumping;
  // Opened fires at the very moment when the exit time is due, so the jump has to win over the
  // move to Shown.
  jumping.animator.OnEvent("Opened", [&jumping] { jumping.animator.Play("Closed"); });
  jumping.animator.SetTrigger("Open");
  jumping.Advance(1);
  EXPECT_EQ(jumping.animator.CurrentStateName(), "Closed");
}

TEST(AnimatorTime, RunsOnTheGameClockAndPausesWhileItsNodeIsInactive) {
  AnimatorScene scene;
  FakeTimeSource wallClock;
  FrameLoop loop(wallClock);
  // The handle keeps the canvas attached. Declared after the loop and the scene, it is released
  // before either is destroyed.
  UpdateHandle attached = scene.canvas.AttachTo(loop);
  scene.animator.SetTrigger("Open");
  for (int i = 0; i < 15; ++i) loop.StepFrame();  // a quarter second of game time
  EXPECT_EQ(scene.animator.CurrentStateName(), "Opening");
  EXPECT_NEAR(scene.animator.NormalizedTime(), 0.5f, 0.05f);

  scene.dialog.SetActive(false);
  for (int i = 0; i < 60; ++i) loop.StepFrame();
  EXPECT_NEAR(scene.animator.NormalizedTime(), 0.5f, 0.05f);
  scene.dialog.SetActive(true);
  // Disabled right after the node returns, so the next check also shows that reactivation did not
  // restart the clip.
  scene.animator.Enabled(false);
  for (int i = 0; i < 60; ++i) loop.StepFrame();
  EXPECT_NEAR(scene.animator.NormalizedTime(), 0.5f, 0.05f);

  scene.animator.Enabled(true);
  attached.Reset();  // detached: the loop no longer drives the canvas
  for (int i = 0; i < 60; ++i) loop.StepFrame();
  EXPECT_NEAR(scene.animator.NormalizedTime(), 0.5f, 0.05f);
}

TEST(AnimatorHandlers, UnknownParametersAreLoggedAndIgnored) {
  AnimatorScene scene;
  Log::Capture log;
  scene.animator.SetTrigger("Nope");
  scene.animator.SetBool("Open", true);  // a trigger, not a bool
  EXPECT_FALSE(scene.animator.Play("Nowhere"));
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("Dialog"));
  // The refused SetBool must not have set Open, or the dialog would have left Closed by now.
  scene.Advance(0.5);
  EXPECT_EQ(scene.animator.CurrentStateName(), "Closed");
}

}  // namespace
}  // namespace Engine::UI
