/*
 * Runs Concat, Merge and WhenAll over timers and instant streams, and compares the resulting
 * events with a script that carries frame numbers. The fixture's timers note their own start, so
 * one script shows both when a stream was subscribed and when it delivered. Timers fire while a
 * test steps the loop, whereas instant streams deliver inside Subscribe. Where a branch should be
 * cancelled, the loop's timer count shows whether its timer was released.
 */
#include "engine/rx/combine_operators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/rx/frame_sources.h"
#include "engine/rx/sources.h"
#include "engine/rx/subject.h"
#include "recorder.h"

namespace Engine::Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

class CombineTest : public ::testing::Test {
 protected:
  // A timer that yields `value` and notes when it was subscribed.
  Observable<int> After(double seconds, int value) {
    // Defer runs this lambda at subscription, so the start note tells when an operator reached the
    // stream, not when the test built it.
    return Defer([this, seconds, value] {
      recorder_.Note("start " + std::to_string(value) + " @" + std::to_string(loop_.FrameCount()));
      return Timer(loop_, seconds).Select([value](Unit) { return value; });
    });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop_.StepFrame();
  }
  // The events, each value tagged with the frame it arrived in.
  Subscription ListenWithFrames(const Observable<int>& stream) {
    return stream.Subscribe(
        [this](int v) { recorder_.Note(std::to_string(v) + " @" + std::to_string(loop_.FrameCount())); },
        [this] { recorder_.Note("done @" + std::to_string(loop_.FrameCount())); },
        [this](const Error& e) { recorder_.Note("error " + e.message); });
  }

  FrameLoop loop_;
  Recorder recorder_;
};

TEST_F(CombineTest, ConcatStartsEachStreamWhenThePreviousCompletes) {
  ListenWithFrames(Concat({After(0.05, 1), Return(2), After(0.05, 3)}));
  Frames(10);
  // 0.05 s is three frames; the Return runs inside the first timer's completion.
  EXPECT_EQ(recorder_.Take(), (Events{"start 1 @0", "1 @3", "2 @3", "start 3 @3", "3 @6", "done @6"}));
}

TEST_F(CombineTest, ConcatOfNothingCompletesAtOnce) {
  recorder_.Listen(Concat(std::vector<Observable<int>>{}));
  EXPECT_EQ(recorder_.Take(), (Events{"done"}));
}

TEST_F(CombineTest, ConcatOfManyInstantStreamsDoesNotRecurse) {
  // Zero-length tweens in skip mode end inside their Subscribe calls; a long chain of them must
  // not nest one call per stream.
  std::vector<Observable<int>> instant(200000, Return(1));
  int count = 0;
  bool done = false;
  Concat(std::move(instant)).Subscribe([&](int) { ++count; }, [&] { done = true; });
  EXPECT_EQ(count, 200000);
  EXPECT_TRUE(done);
}

TEST_F(CombineTest, CancellingConcatStopsTheCurrentAndSkipsTheRest) {
  Subscription s = ListenWithFrames(Concat({After(0.05, 1), After(0.05, 2)}));
  Frames(1);
  // One timer, not two: the second stream is not subscribed until the first completes.
  EXPECT_EQ(loop_.TimerCount(), 1u);
  s.Dispose();
  EXPECT_EQ(loop_.TimerCount(), 0u);
  Frames(10);
  EXPECT_EQ(recorder_.Take(), (Events{"start 1 @0"}));
}

TEST_F(CombineTest, MergeDeliversAsValuesArriveAndEndsAfterTheLast) {
  // The streams start at frame 0 in list order. At three frames per 0.05 s, 0.02 s is a little
  // over one frame and so fires in frame 2, and 0.1 s in frame 6.
  ListenWithFrames(Merge({After(0.1, 1), After(0.02, 2), Return(3)}));
  Frames(10);
  EXPECT_EQ(recorder_.Take(), (Events{"start 1 @0", "start 2 @0", "3 @0", "2 @2", "1 @6", "done @6"}));
}

TEST_F(CombineTest, FirstOfSeveralWinsAndCancelsTheOthers) {
  ListenWithFrames(Merge({After(0.1, 1), After(0.02, 2)}).Take(1));
  Frames(3);
  // The losing timer was due at frame 6, so a count of zero at frame 3 has to come from
  // cancellation.
  EXPECT_EQ(loop_.TimerCount(), 0u);
  Frames(10);
  EXPECT_EQ(recorder_.Take(), (Events{"start 1 @0", "start 2 @0", "2 @2", "done @2"}));
}

TEST_F(CombineTest, AnErrorEndsTheMergeAndCancelsTheRest) {
  Subject<int> failing;
  ListenWithFrames(Merge({After(0.1, 1), failing.AsObservable()}));
  failing.OnError(Error{"broken"});
  EXPECT_EQ(loop_.TimerCount(), 0u);
  EXPECT_EQ(recorder_.Take(), (Events{"start 1 @0", "error broken"}));
}

TEST_F(CombineTest, WhenAllFiresOnceAllHaveCompleted) {
  Recorder all;
  const auto frameNow = [this](Unit) { return static_cast<int>(loop_.FrameCount()); };
  all.Listen(WhenAll({After(0.1, 1), After(0.02, 2)}).Select(frameNow));
  Frames(5);
  EXPECT_TRUE(all.events.empty());
  Frames(1);
  EXPECT_EQ(all.Take(), (Events{"6", "done"}));
  // An empty list has nothing to wait for, so the unit and the completion arrive inside Subscribe.
  all.Listen(WhenAll(std::vector<Observable<int>>{}));
  EXPECT_EQ(all.Take(), (Events{"unit", "done"}));
}

}  // namespace
}  // namespace Engine::Rx
