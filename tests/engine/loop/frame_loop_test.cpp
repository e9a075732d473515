#include "engine/loop/frame_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/loop/fake_time_source.h"

namespace Engine {
namespace {

class FrameLoopTest : public ::testing::Test {
 protected:
  // Registers an update that records its name each frame it runs.
  UpdateHandle Record(const std::string& name) {
    return loop_.AddUpdate([this, name] { calls_.push_back(name); });
  }
  std::vector<std::string> TakeCalls() { return std::exchange(calls_, {}); }

  FakeTimeSource clock_;
  FrameLoop loop_{clock_};
  std::vector<std::string> calls_;
};

TEST_F(FrameLoopTest, ClockAdvancesOneSixtiethPerFrameWithoutDrift) {
  EXPECT_EQ(loop_.FrameCount(), 0);
  EXPECT_EQ(loop_.Time(), 0.0);
  EXPECT_EQ(loop_.DeltaTime(), 0.0);
  std::vector<double> seen;
  UpdateHandle probe = loop_.AddUpdate([&] { seen.push_back(loop_.Time()); });
  loop_.StepFrame();
  loop_.StepFrame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0], 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(seen[1], 2.0 / 60.0);
  EXPECT_DOUBLE_EQ(loop_.DeltaTime(), 1.0 / 60.0);
  // An hour of frames: the clock is computed from the count, so it lands on the hour.
  probe.Reset();
  for (int i = 2; i < 60 * 60 * 60; ++i) loop_.RunLogicalFrame();
  EXPECT_EQ(loop_.FrameCount(), 216000);
  EXPECT_NEAR(loop_.Time(), 3600.0, 1e-9);
}

TEST_F(FrameLoopTest, UpdatesRunInRegistrationOrder) {
  UpdateHandle a = Record("a");
  UpdateHandle b = Record("b");
  UpdateHandle c = Record("c");
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a", "b", "c"}));
  b.Reset();
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(loop_.UpdateCount(), 2u);
}

// Late updates see what the frame's updates and timers did, in the same frame, whatever the
// order in which they were registered.
TEST_F(FrameLoopTest, LateUpdatesRunAfterUpdatesAndTimers) {
  UpdateHandle late = loop_.AddLateUpdate([&] { calls_.push_back("late"); });
  UpdateHandle timer = loop_.AddTimer(0, [&] { calls_.push_back("timer"); });
  UpdateHandle update = Record("update");
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"update", "timer", "late"}));
}

TEST_F(FrameLoopTest, RegisteringDuringAFrameRunsFromTheNextFrame) {
  std::vector<UpdateHandle> added;
  UpdateHandle adder = loop_.AddUpdate([&] {
    calls_.push_back("adder");
    if (added.empty()) added.push_back(Record("late"));
  });
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"adder"}));
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"adder", "late"}));
}

TEST_F(FrameLoopTest, RemovingDuringAFrameIsSafe) {
  UpdateHandle later;
  UpdateHandle self;
  UpdateHandle first = loop_.AddUpdate([&] {
    calls_.push_back("first");
    later.Reset();  // a later one, not yet run in this frame: it is not called
  });
  self = loop_.AddUpdate([&] {
    calls_.push_back("self");
    self.Reset();  // its own function keeps running to the end of this call
    calls_.push_back("self still running");
  });
  later = Record("later");
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"first", "self", "self still running"}));
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(loop_.UpdateCount(), 1u);
}

TEST_F(FrameLoopTest, DestroyingACallbackThatOwnsAnotherHandleIsSafe) {
  // The first update's capture owns the second's handle: dropping the first drops the second
  // from inside the list's clean-up.
  auto inner = std::make_shared<UpdateHandle>(Record("inner"));
  UpdateHandle outer = loop_.AddUpdate([inner] {});
  inner.reset();
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"inner"}));
  outer.Reset();
  loop_.RunLogicalFrame();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(loop_.UpdateCount(), 0u);
}

TEST_F(FrameLoopTest, HandlesAreMoveOnlyOwners) {
  UpdateHandle moved;
  {
    UpdateHandle original = Record("x");
    moved = std::move(original);
    EXPECT_TRUE(original.IsEmpty());
  }  // the moved-from handle's end removes nothing
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"x"}));
  moved = Record("y");  // assigning drops the previous registration
  loop_.RunLogicalFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"y"}));
}

TEST(FrameLoopLifetime, HandleOutlivingItsLoopIsHarmless) {
  UpdateHandle update;
  UpdateHandle timer;
  {
    FrameLoop loop;
    update = loop.AddUpdate([] {});
    timer = loop.AddTimer(1.0, [] {});
  }
  update.Reset();
  timer.Reset();
  EXPECT_TRUE(update.IsEmpty());
}

TEST_F(FrameLoopTest, AfterFrameActionsRunOnceAfterDrawing) {
  UpdateHandle update = loop_.AddUpdate([&] {
    loop_.AfterFrame([&] {
      calls_.push_back("after");
      loop_.AfterFrame([&] { calls_.push_back("queued while ending"); });
    });
  });
  UpdateHandle endOfFrame = loop_.AddEndOfFrameUpdate([&] { calls_.push_back("end of frame"); });
  loop_.RunLogicalFrame();
  EXPECT_TRUE(TakeCalls().empty());
  loop_.EndFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"end of frame", "after"}));
  update.Reset();
  loop_.StepFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"end of frame", "queued while ending"}));
  loop_.StepFrame();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"end of frame"}));
}

TEST_F(FrameLoopTest, FrameStartedFromInsideAFrameIsRefused) {
  Log::Capture log;
  UpdateHandle nested = loop_.AddUpdate([&] { loop_.RunLogicalFrame(); });
  loop_.RunLogicalFrame();
  EXPECT_EQ(loop_.FrameCount(), 1);
  EXPECT_TRUE(log.Contains("inside a frame"));
}

struct DisplayedFrameCase {
  const char* name;
  bool skipping;
  double costPerReading;  // wall-clock seconds each look at the clock appears to take
  double budget;
  int expectedLogicalFrames;
};

TEST(FrameLoopDisplayedFrame, SkippingRunsAsManyFramesAsFitTheBudgetThenDrawsOnce) {
  const DisplayedFrameCase cases[] = {
      {"normal play: one frame per draw", false, 0.001, 1.0 / 60.0, 1},
      // Readings at 0 (start) and after frame k at k·0.001; frame k+1 is run while
      // k·0.001 + 0.001 (the average cost) stays within the budget.
      {"skipping, frames of 1 ms in 10.5 ms", true, 0.001, 0.0105, 10},
      {"skipping, frames too slow for the budget", true, 0.050, 1.0 / 60.0, 1},
      {"skipping, empty budget", true, 0.0001, 0.0, 1},
  };
  for (const DisplayedFrameCase& c : cases) {
    FakeTimeSource clock(c.costPerReading);
    FrameLoop loop(clock);
    std::vector<std::string> events;
    UpdateHandle update = loop.AddUpdate([&] {
      events.push_back("frame " + std::to_string(loop.FrameCount()));
      if (loop.FrameCount() == 1) loop.AfterFrame([&] { events.push_back("after"); });
    });
    const int frames = loop.RunDisplayedFrame([&] { events.push_back("draw"); }, [&] { return c.skipping; }, c.budget);
    EXPECT_EQ(frames, c.expectedLogicalFrames) << c.name;
    ASSERT_EQ(events.size(), static_cast<std::size_t>(frames) + 2) << c.name;
    EXPECT_EQ(events[events.size() - 2], "draw") << c.name;
    EXPECT_EQ(events.back(), "after") << c.name;  // queued in the first frame, run after the draw
    EXPECT_DOUBLE_EQ(loop.Time(), frames / 60.0) << c.name;
  }
}

TEST(FrameLoopDisplayedFrame, SkippingStopsWhenThePlayerStops) {
  FakeTimeSource clock;  // no wall time passes: only the predicate ends the run
  FrameLoop loop(clock);
  int asked = 0;
  const int frames = loop.RunDisplayedFrame({}, [&] { return ++asked < 5; }, 1.0);
  EXPECT_EQ(frames, 5);
}

}  // namespace
}  // namespace Engine
