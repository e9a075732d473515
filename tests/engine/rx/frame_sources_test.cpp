/*
 * Checks timers, per-frame updates, repetition and end-of-frame delivery against a loop that the
 * tests step by hand. Events are tagged with the frame count at their arrival, so the scripts pin
 * down the frame as well as the order. Delays count from the moment of subscription, and the
 * loop's timer and update counts show whether an ended stream has let go of it.
 */
#include "engine/rx/frame_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/rx/sources.h"
#include "engine/rx/subject.h"
#include "recorder.h"

namespace Engine::Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

class FrameSourcesTest : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop_.StepFrame();
  }
  std::string Now() const { return " @" + std::to_string(loop_.FrameCount()); }
  template <class T>
  Subscription ListenWithFrames(const Observable<T>& stream) {
    return stream.Subscribe([this](const T& v) { recorder_.Note(Testing::Text(v) + Now()); },
                            [this] { recorder_.Note("done" + Now()); });
  }

  FrameLoop loop_;
  Recorder recorder_;
};

TEST_F(FrameSourcesTest, TimerFiresOnceInGameTimeThenCompletes) {
  // Starting at frame 2 shows that delays run from subscription: 0.5 s is 30 frames, so that timer
  // fires at 32, and the zero timer at the next frame, 3.
  Frames(2);
  ListenWithFrames(Timer(loop_, 0.5));
  ListenWithFrames(Timer(loop_, 0.0));
  EXPECT_TRUE(recorder_.events.empty());  // not even a zero timer fires inside Subscribe
  Frames(40);
  EXPECT_EQ(recorder_.Take(), (Events{"unit @3", "done @3", "unit @32", "done @32"}));
}

TEST_F(FrameSourcesTest, CancelledTimerNeverFires) {
  Subscription s = ListenWithFrames(Timer(loop_, 0.1));
  Frames(2);
  s.Dispose();
  EXPECT_EQ(loop_.TimerCount(), 0u);
  Frames(10);
  EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(FrameSourcesTest, EveryUpdateYieldsTheFrameTimeFromTheNextFrame) {
  std::vector<double> times;
  // Declared first so that the callback can dispose it; this works because no value arrives before
  // Subscribe has returned and the handle is assigned.
  Subscription s;
  s = EveryUpdate(loop_).Subscribe([&](double t) {
    times.push_back(t);
    if (times.size() == 3) s.Dispose();
  });
  Frames(6);
  EXPECT_EQ(times, (std::vector<double>{loop_.kFrameSeconds, 2 * loop_.kFrameSeconds, 3 * loop_.kFrameSeconds}));
  EXPECT_EQ(loop_.UpdateCount(), 0u);
}

TEST_F(FrameSourcesTest, PeriodicTimerTicksAtMostOncePerFrame) {
  // Ticks are due at 0, 0.1 and 0.2 s from subscription. The first one's delay to frame 1 does not
  // shift the rest, or they would come at 7 and 13.
  Subscription tenth = ListenWithFrames(Timer(loop_, 0.0, 0.1));
  Frames(13);
  tenth.Dispose();
  EXPECT_EQ(recorder_.Take(), (Events{"0 @1", "1 @6", "2 @12"}));
  // A period shorter than a frame cannot catch up within a frame: one tick each frame.
  Subscription fast = ListenWithFrames(Timer(loop_, 0.0, 0.002));
  Frames(3);
  fast.Dispose();
  EXPECT_EQ(recorder_.Take(), (Events{"0 @14", "1 @15", "2 @16"}));
}

TEST_F(FrameSourcesTest, RepeatResubscribesAfterEachPass) {
  // Each completion starts the timer afresh, and the inner completions are not passed on. Take(3)
  // ends the repetition at frame 9 and must leave no fourth timer behind.
  ListenWithFrames(Timer(loop_, 0.05).Repeat().Take(3));
  Frames(20);
  EXPECT_EQ(recorder_.Take(), (Events{"unit @3", "unit @6", "unit @9", "done @9"}));
  EXPECT_EQ(loop_.TimerCount(), 0u);
}

TEST_F(FrameSourcesTest, RepeatOfAnInstantStreamEndsInsteadOfSpinning) {
  // A pass that ends inside Subscribe would otherwise start the next at once and without end, so
  // Listen would not return.
  recorder_.Listen(Return(7).Repeat());
  EXPECT_EQ(recorder_.Take(), (Events{"7", "done"}));
}

TEST_F(FrameSourcesTest, ObserveOnAfterFrameDeliversOnceTheFrameIsDrawn) {
  Subject<int> subject;
  ListenWithFrames(subject.AsObservable().ObserveOnAfterFrame(loop_));
  subject.OnNext(1);
  subject.OnNext(2);
  subject.OnCompleted();
  loop_.RunLogicalFrame();
  EXPECT_TRUE(recorder_.events.empty());
  loop_.EndFrame();
  EXPECT_EQ(recorder_.Take(), (Events{"1 @1", "2 @1", "done @1"}));
  loop_.StepFrame();
  EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(FrameSourcesTest, ObserveOnAfterFrameCancelledBeforeTheEndOfFrame) {
  Subject<int> subject;
  Subscription s = ListenWithFrames(subject.AsObservable().ObserveOnAfterFrame(loop_));
  // This value is waiting for the end of the frame when the subscription is disposed, and must be
  // dropped.
  subject.OnNext(1);
  s.Dispose();
  loop_.StepFrame();
  EXPECT_TRUE(recorder_.events.empty());
  EXPECT_FALSE(subject.HasObservers());
}

}  // namespace
}  // namespace Engine::Rx
