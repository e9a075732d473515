/*
 * Runs callbacks in a fixed order around a clock that is only a frame counter. A logical frame
 * counts up, then runs updates, due timers and late updates; EndFrame runs the end-of-frame
 * updates and then the queued one-time actions. StepFrame pairs the two one to one, while
 * RunDisplayedFrame may run several logical frames before a single draw and EndFrame. The wall
 * clock decides only how many.
 */
#include "engine/loop/frame_loop.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/loop/steady_time_source.h"
#include "engine/loop/timer_queue.h"
#include "engine/loop/update_list.h"

namespace Engine {

FrameLoop::FrameLoop() : FrameLoop(SteadyTimeSource::Instance()) {}

FrameLoop::FrameLoop(const ITimeSource& wallClock)
    : wallClock_(wallClock),
      updates_(std::make_shared<UpdateList>()),
      lateUpdates_(std::make_shared<UpdateList>()),
      endOfFrameUpdates_(std::make_shared<UpdateList>()),
      timers_(std::make_shared<TimerQueue>()) {}

FrameLoop::~FrameLoop() = default;

// Computed from the count, not summed, so that no rounding accumulates over a long run.
double FrameLoop::Time() const { return static_cast<double>(frameCount_) * kFrameSeconds; }

double FrameLoop::DeltaTime() const { return frameCount_ == 0 ? 0.0 : kFrameSeconds; }

UpdateHandle FrameLoop::AddUpdate(std::function<void()> update) {
  return UpdateHandle(updates_, updates_->Add(std::move(update)));
}

UpdateHandle FrameLoop::AddLateUpdate(std::function<void()> update) {
  return UpdateHandle(lateUpdates_, lateUpdates_->Add(std::move(update)));
}

UpdateHandle FrameLoop::AddEndOfFrameUpdate(std::function<void()> update) {
  return UpdateHandle(endOfFrameUpdates_, endOfFrameUpdates_->Add(std::move(update)));
}

UpdateHandle FrameLoop::AddTimer(double seconds, std::function<void()> action) {
  // The frame number holds the timer back until a later frame: one of 0 seconds added in frame 5
  // is due at once, yet fires in frame 6.
  return UpdateHandle(timers_, timers_->Add(Time() + seconds, frameCount_, std::move(action)));
}

void FrameLoop::AfterFrame(std::function<void()> action) { afterFrame_.push_back(std::move(action)); }

void FrameLoop::RunLogicalFrame() {
  // A nested frame would move the clock on under callbacks that are still running.
  if (inLogicalFrame_) {
    Log::Error("FrameLoop: a frame was started from inside a frame; ignored");
    return;
  }
  inLogicalFrame_ = true;
  // Counted first, so callbacks see the new frame's time and a timer added by an update carries
  // this frame's number.
  ++frameCount_;
  updates_->RunAll();
  // Without the tolerance, a due time rounded just above the frame's time would fire one frame
  // late.
  timers_->RunDue(Time() + kTimeTolerance, frameCount_);
  lateUpdates_->RunAll();
  inLogicalFrame_ = false;
}

void FrameLoop::EndFrame() {
  // A nested call would swap the vector that the loop below is still walking.
  if (inEndFrame_) return;
  inEndFrame_ = true;
  endOfFrameUpdates_->RunAll();
  // Actions queued by these actions wait for the next frame.
  afterFrameRunning_.swap(afterFrame_);
  for (std::function<void()>& action : afterFrameRunning_) action();
  // Must be empty before the next swap, or the actions already run would be queued again.
  afterFrameRunning_.clear();
  inEndFrame_ = false;
}

void FrameLoop::StepFrame() {
  RunLogicalFrame();
  EndFrame();
}

int FrameLoop::RunDisplayedFrame(const std::function<void()>& draw, const std::function<bool()>& wantsMoreFrames,
                                 double budgetSeconds) {
  const double start = wallClock_.Now();
  int frames = 0;
  while (true) {
    RunLogicalFrame();
    ++frames;
    if (!wantsMoreFrames || !wantsMoreFrames()) break;
    const double elapsed = wallClock_.Now() - start;
    const double costPerFrame = elapsed / frames;
    // Predicts the next frame from the average so far. With a budget of 0.009 s, 3 frames in 0.006
    // s predict 0.008 and go on; 4 in 0.008 s predict 0.010 and stop. The test comes after a
    // frame, so even a budget of zero runs one.
    if (elapsed + costPerFrame > budgetSeconds) break;
  }
  if (draw) draw();
  EndFrame();
  return frames;
}

std::size_t FrameLoop::UpdateCount() const { return updates_->Count(); }

std::size_t FrameLoop::TimerCount() const { return timers_->Count(); }

}  // namespace Engine
