// The frame loop and the game clock. Game time advances by exactly one sixtieth of a second per
// logical frame, whatever the machine does, so a run is the same on every machine and in
// headless mode. While the player skips, several logical frames run per drawn frame, as many as
// fit in a wall-clock budget: skipping goes as fast as the CPU allows, not at the display's rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/time_source.h"
#include "engine/loop/update_handle.h"

namespace Engine {

class UpdateList;
class TimerQueue;

class FrameLoop {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // Game times closer than this are the same moment: a sum of frame steps carries rounding.
  static constexpr double kTimeTolerance = 1e-6;

  FrameLoop();  // budgets measured on the platform's steady clock
  explicit FrameLoop(const ITimeSource& wallClock);  // the clock must outlive the loop
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Game time in seconds at the start of the current frame (0 before the first frame).
  double Time() const;
  // Game time that passed between the previous frame and this one.
  double DeltaTime() const;
  // Logical frames started so far; the first frame is number 1.
  std::int64_t FrameCount() const { return frameCount_; }

  // Called once per logical frame, in registration order. A callback added during a frame first
  // runs in the next one.
  [[nodiscard]] UpdateHandle AddUpdate(std::function<void()> update);
  // Called once per logical frame after its updates and timers, in registration order: what
  // acts on what the frame's updates decided (the interpreter going on from a finished wait
  // within the same frame).
  [[nodiscard]] UpdateHandle AddLateUpdate(std::function<void()> update);
  // Called once per drawn frame, after drawing, in registration order.
  [[nodiscard]] UpdateHandle AddEndOfFrameUpdate(std::function<void()> update);
  // Called once, in the first frame whose time is at least Time() + seconds and which starts
  // after this call: 0 or less means the next frame. Timers fire after the frame's updates.
  [[nodiscard]] UpdateHandle AddTimer(double seconds, std::function<void()> action);
  // Called once, after the current frame has been drawn (by EndFrame).
  void AfterFrame(std::function<void()> action);

  // Advances the clock, then runs the updates and the timers that are due.
  void RunLogicalFrame();
  // Runs the end-of-frame updates and the after-frame actions queued before this call; to be
  // called once the frame has been drawn.
  void EndFrame();
  // A logical frame with nothing to draw.
  void StepFrame();
  // One drawn frame: one logical frame, and while `wantsMoreFrames` (may be empty) says so, more
  // logical frames as long as the next one is expected to fit in `budgetSeconds` of wall-clock
  // time; then `draw` (may be empty) once and EndFrame. Returns the logical frames run.
  int RunDisplayedFrame(const std::function<void()>& draw, const std::function<bool()>& wantsMoreFrames,
                        double budgetSeconds);

  std::size_t UpdateCount() const;
  std::size_t TimerCount() const;

 private:
  const ITimeSource& wallClock_;
  std::shared_ptr<UpdateList> updates_;
  std::shared_ptr<UpdateList> lateUpdates_;
  std::shared_ptr<UpdateList> endOfFrameUpdates_;
  std::shared_ptr<TimerQueue> timers_;
  std::vector<std::function<void()>> afterFrame_;
  std::vector<std::function<void()>> afterFrameRunning_;
  std::int64_t frameCount_ = 0;
  bool inLogicalFrame_ = false;
  bool inEndFrame_ = false;
};

}  // namespace Engine
