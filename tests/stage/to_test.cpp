/*
 * Drives Transition::To frame by frame: each value of a tween moves a target, and an end action
 * then puts the target on its exact end state when the stream completes, is disposed or loses its
 * host. The fixture holds the loop, the host and one object with a known start; a test builds the
 * stream, subscribes and steps frames by hand, so time passes only in Frames. A step is 1/60 s and
 * the first update sees an elapsed time of 0, which is what the frame counts rest on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "script/script_parser.h"
#include "tween/transition.h"
#include "tween/tween_host.h"
#include "stage_test_support.h"

namespace ADV::Stage {
namespace {

using EaseType = Transition::EaseType;
using Testing::Change;
using Testing::CountingTarget;
using Testing::StageObject;

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};

class ToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object_.rect.LocalPosition({100.0f, 50.0f, 0.0f});
    object_.image.Color({1.0f, 1.0f, 1.0f, 0.25f});
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop_.StepFrame();
  }
  // The third scale component holds the depth, not a scale, so {1, 1, 0} is natural size at depth
  // 0.
  void ExpectAtStart() const {
    EXPECT_EQ(object_.rect.LocalPosition(), (Engine::Vector3{100.0f, 50.0f, 0.0f}));
    EXPECT_EQ(object_.rect.LocalScale(), (Engine::Vector3{1.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(object_.image.Color().a, 0.25f);
  }
  // Position is start plus change, 100 + 30 and 50 - 40, while alpha is the change's own value and
  // not 0.25 + 1.
  void ExpectAtEnd() const {
    EXPECT_EQ(object_.rect.LocalPosition(), (Engine::Vector3{130.0f, 10.0f, 0.0f}));
    EXPECT_FLOAT_EQ(object_.image.Color().a, 1.0f);
    EXPECT_EQ(object_.controller.Rotate(), (Engine::Vector3{0, 0, 90.0f}));
  }

  // The loop stays declared before the host, which is constructed from it and must be destroyed
  // first.
  Engine::FrameLoop loop_;
  TweenHost host_{loop_};
  StageObject object_;
  const Transition::Control move_ = Change(30.0f, -40.0f, 0, 90.0f, 1.0f);
};

TEST_F(ToTest, NoDurationEndsInsideSubscribeAtTheEndOrBackAtTheStart) {
  for (const bool backto : {false, true}) {
    // The second pass needs a fresh start. SetUp restores only position and alpha, so scale and
    // rotation are reset by hand below.
    SetUp();
    object_.rect.LocalScale({1, 1, 0});
    object_.controller.Rotate({});
    bool completed = false;
    Transition::To(Transition::Tween(host_, 0.0f, EaseType::SIGMOID), object_.controller, move_, kCentre, backto, false)
        .Subscribe({}, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    if (backto) {
      ExpectAtStart();
    } else {
      ExpectAtEnd();
    }
  }
}

TEST_F(ToTest, EndsExactlyOnTheTargetAndSetsItBeforeTheSubscriberHears) {
  // 0.51 s: the last frame inside the duration is short of the end, so only the end action
  // brings the object exactly onto its target.
  bool sawEndState = false;
  // The first update is at 0, so the last one inside 0.51 s is at 30/60 s and yields 0.5 / 0.51 =
  // 0.98. The stream itself yields no 1 here.
  float lastValue = 0.0f;
  Transition::To(Transition::Tween(host_, 0.51f, EaseType::LINEAR), object_.controller, move_, kCentre, false, false)
      .Subscribe([&](float v) { lastValue = v; }, [&] { sawEndState = object_.rect.LocalPosition().x == 130.0f; });
  Frames(15);
  EXPECT_GT(object_.rect.LocalPosition().x, 100.0f);
  EXPECT_LT(object_.rect.LocalPosition().x, 130.0f);
  Frames(40);
  EXPECT_LT(lastValue, 0.99f);
  EXPECT_TRUE(sawEndState);
  ExpectAtEnd();
}

TEST_F(ToTest, DisablingTheHostStillSetsTheEndState) {
  Transition::To(Transition::Tween(host_, 1.0f, EaseType::LINEAR), object_.controller, move_, kCentre, false, false)
      .Subscribe();
  Frames(10);
  // Only 9/60 of the move is done by now. The next update finds the host disabled and completes
  // the tween without a value, so the end position can come only from the end action.
  host_.SetEnabled(false);
  Frames(1);
  ExpectAtEnd();
}

TEST_F(ToTest, CancellingAppliesTheEndStateOnce) {
  CountingTarget target;
  Engine::Rx::Subscription running =
      Transition::To(Transition::Tween(host_, 1.0f, EaseType::LINEAR), target, move_, kCentre, false, false).Subscribe();
  Frames(10);
  EXPECT_EQ(target.writes, 10);
  // Both handles stand for one subscription: the first Dispose makes the eleventh write, and
  // disposing the copy must not make a twelfth.
  Engine::Rx::Subscription copy = running;
  running.Dispose();
  EXPECT_EQ(target.writes, 11);
  EXPECT_EQ(target.rect.LocalPosition(), (Engine::Vector3{30.0f, -40.0f, 0.0f}));
  copy.Dispose();
  Frames(10);
  EXPECT_EQ(target.writes, 11);
}

TEST_F(ToTest, CancellingABareTweenAppliesNothing) {
  CountingTarget target;
  int values = 0;
  Engine::Rx::Subscription running = Transition::Tween(host_, 1.0f, EaseType::LINEAR).Subscribe([&](float) { ++values; });
  Frames(5);
  running.Dispose();
  Frames(5);
  EXPECT_EQ(values, 5);
  EXPECT_EQ(target.writes, 0);
}

TEST_F(ToTest, StartStateIsCapturedWhenToIsCalled) {
  const Transition::Progress progress =
      Transition::To(Transition::Tween(host_, 0.5f, EaseType::LINEAR), object_.controller, move_, kCentre, true, false);
  // With backto the end state is the start state. Had it been read at Subscribe, the object would
  // finish at -500, -500.
  object_.rect.LocalPosition({-500.0f, -500.0f, 0.0f});  // moved before anyone subscribes
  progress.Subscribe();
  Frames(40);
  ExpectAtStart();  // back to where it was when the tween was made
}

TEST_F(ToTest, GivenStartStateIsUsedInsteadOfTheObjects) {
  Transition::Control start;
  start.position = {0.0f, 0.0f, 0.0f};
  start.z = 1000;
  start.alpha = 0.0f;
  Transition::To(Transition::Tween(host_, 0.0f, EaseType::LINEAR), object_.controller, Change(10, 0), kCentre, false,
                 false, start)
      .Subscribe();
  // The move of 10 is measured at depth 0, so at depth 1000 it covers 10 * s. Starting from the
  // object's own x of 100 would give another result.
  const float s = Common::ScriptParser::ConvertZtoScale(1000);
  EXPECT_FLOAT_EQ(object_.rect.LocalPosition().x, 10.0f * s);
  EXPECT_EQ(object_.rect.LocalScale().z, 1000.0f);
}

TEST_F(ToTest, DestroyingTheTargetMidTweenIsSafe) {
  auto object = std::make_unique<StageObject>();
  // The handle is kept here and not in the controller's LastEvent, so the subscription is still
  // there to dispose after the object has gone.
  Engine::Rx::Subscription running =
      Transition::To(Transition::Tween(host_, 1.0f, EaseType::LINEAR), object->controller, move_, kCentre, false, false)
          .Subscribe();
  Frames(5);
  object.reset();
  Frames(5);
  running.Dispose();  // the end action finds no target and leaves it alone
  EXPECT_TRUE(running.IsDisposed());
}

TEST_F(ToTest, RandomPicksANewOffsetWithinTheBoundsForEachPass) {
  // A fixed seed keeps the unequal ends checked below from hanging on chance.
  Transition::SeedRandom(7);
  const Transition::Control bounds = Change(10.0f, 5.0f);
  CountingTarget target;
  std::vector<Engine::Vector3> ends;
  // Each pass of a repeated shake is a new subscription of the same stream.
  const Transition::Progress shake =
      Transition::To(Transition::Tween(host_, 0.02f, EaseType::LINEAR), target, bounds, kCentre, false, true);
  shake.Repeat().Subscribe([&](float) {});
  for (int pass = 0; pass < 3; ++pass) {
    Frames(3);  // 0.02 s is a frame and a bit; the pass ends on its third update
    ends.push_back(target.rect.LocalPosition());
  }
  ASSERT_EQ(ends.size(), 3u);
  // The start was captured once, at the origin, when To was called, so each end is the bare
  // offset. If every pass started from the last end, offsets would add up and could leave the
  // bounds.
  for (const Engine::Vector3& end : ends) {
    EXPECT_LE(std::fabs(end.x), 10.0f);
    EXPECT_LE(std::fabs(end.y), 5.0f);
  }
  EXPECT_NE(ends[0], ends[1]);
  EXPECT_NE(ends[1], ends[2]);
  EXPECT_EQ(bounds.position, (Engine::Vector3{10.0f, 5.0f, 0.0f}));  // the caller's record is untouched
}

}  // namespace
}  // namespace ADV::Stage
