/*
 * Steps a FrameLoop by hand and checks when, and in what order, its timers run. Loop time advances
 * by 1/60 second a frame, and a timer is due at the time it was added plus its delay. Each
 * StepFrame runs the updates first, then the timers already due, earliest due time first and ties
 * in the order added. The callbacks record into locals captured by reference, which therefore have
 * to outlive the stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"

namespace Engine {
namespace {

struct TimerCase {
  const char* name;
  int framesBeforeAdding;
  double seconds;
  // FrameCount as the callback sees it. It is already advanced for the running frame, so a zero
  // delay added at frame 0 fires with 1.
  std::int64_t expectedFrame;
};

// Delays are rounded up to whole frames: 0.51 s from frame 0 is 30.6 frames, so frame 31; 0.09 s
// from frame 10 is 15.4, so frame 16.
TEST(FrameLoopTimer, FiresAtTheFirstFrameAtLeastTheDelayLater) {
  const TimerCase cases[] = {
      {"zero: next frame", 0, 0.0, 1},
      {"negative: next frame", 3, -5.0, 4},
      {"one frame", 3, 1.0 / 60.0, 4},
      {"one second from the start", 0, 1.0, 60},
      // From these frames the due time, a sum of doubles, comes out a hair after the frame time.
      {"one second from frame 13 lands exactly on frame 73", 13, 1.0, 73},
      {"a tenth from frame 3 lands exactly on frame 9", 3, 0.1, 9},
      {"half a second", 0, 0.5, 30},
      {"just over half a second", 0, 0.51, 31},
      {"between frames rounds up", 10, 0.09, 16},
  };
  for (const TimerCase& c : cases) {
    FrameLoop loop;
    for (int i = 0; i < c.framesBeforeAdding; ++i) loop.StepFrame();
    std::int64_t firedAt = -1;
    int fired = 0;
    UpdateHandle timer = loop.AddTimer(c.seconds, [&] {
      firedAt = loop.FrameCount();
      ++fired;
    });
    // Runs well past the latest expected frame, 73, so a timer that fired twice would show in the
    // count.
    for (int i = 0; i < 200; ++i) loop.StepFrame();
    EXPECT_EQ(firedAt, c.expectedFrame) << c.name;
    EXPECT_EQ(fired, 1) << c.name;
    EXPECT_EQ(loop.TimerCount(), 0u) << c.name;
  }
}

TEST(FrameLoopTimer, TimersAddedDuringAFrameNeverFireInThatFrame) {
  FrameLoop loop;
  std::vector<std::string> events;
  UpdateHandle fromTimer;
  UpdateHandle fromUpdate;
  UpdateHandle first = loop.AddTimer(0.0, [&] {
    events.push_back("first " + std::to_string(loop.FrameCount()));
    fromTimer = loop.AddTimer(-1.0, [&] { events.push_back("from timer " + std::to_string(loop.FrameCount())); });
  });
  UpdateHandle update = loop.AddUpdate([&] {
    // The update runs again in frame 2; without this guard it would add another timer and
    // overwrite the handle.
    if (loop.FrameCount() != 1) return;
    fromUpdate = loop.AddTimer(0.0, [&] { events.push_back("from update " + std::to_string(loop.FrameCount())); });
  });
  loop.StepFrame();
  loop.StepFrame();
  // Both are due in frame 2; the one from the timer is due earlier (its delay is negative).
  EXPECT_EQ(events, (std::vector<std::string>{"first 1", "from timer 2", "from update 2"}));
}

TEST(FrameLoopTimer, DueTimersFireEarliestFirstThenInOrderAdded) {
  FrameLoop loop;
  std::vector<std::string> order;
  std::vector<UpdateHandle> timers;
  timers.push_back(loop.AddTimer(0.05, [&] { order.push_back("late"); }));
  timers.push_back(loop.AddTimer(0.01, [&] { order.push_back("early a"); }));
  timers.push_back(loop.AddTimer(0.01, [&] { order.push_back("early b"); }));
  for (int i = 0; i < 2; ++i) loop.StepFrame();  // time 2/60 > 0.01, < 0.05
  EXPECT_EQ(order, (std::vector<std::string>{"early a", "early b"}));
  for (int i = 0; i < 3; ++i) loop.StepFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"early a", "early b", "late"}));
}

TEST(FrameLoopTimer, CancellingFromAnotherTimerInTheSameFrame) {
  FrameLoop loop;
  std::vector<std::string> order;
  // Declared ahead of the first timer because that timer's callback captures it by reference; it
  // is assigned before any frame runs.
  UpdateHandle second;
  UpdateHandle first = loop.AddTimer(0.0, [&] {
    order.push_back("first");
    second.Reset();
  });
  second = loop.AddTimer(0.0, [&] { order.push_back("second"); });
  UpdateHandle third = loop.AddTimer(0.0, [&] { order.push_back("third"); });
  loop.StepFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
}

TEST(FrameLoopTimer, TimersFireAfterTheFramesUpdates) {
  FrameLoop loop;
  std::vector<std::string> order;
  // Added before the update, so the order of adding cannot explain the update running first.
  UpdateHandle timer = loop.AddTimer(0.0, [&] { order.push_back("timer"); });
  UpdateHandle update = loop.AddUpdate([&] { order.push_back("update"); });
  loop.StepFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}));
}

}  // namespace
}  // namespace Engine
