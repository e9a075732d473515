// Frame animations of a character sprite (a strip of equal frames in one picture, or a folder of
// frame pictures) and timed layer changes such as blinking or a moving mouth over one message.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/rx.h"
#include "stage/bustshot_controller.h"

namespace ADV::Stage {
namespace {

constexpr float kFrameFade = 0.2f;
constexpr float kDefaultFrameSeconds = 0.06666667f;

std::string WithoutBm(std::string name) {
  // Removes the text wherever it stands, not just at the end. The search restarts from the front,
  // so a match formed by a removal goes too: "a.b.bmm" becomes "a.bm" and then "a".
  for (std::size_t at = name.find(".bm"); at != std::string::npos; at = name.find(".bm")) name.erase(at, 3);
  return name;
}

// Seconds between ticks: at least one frame, so a zero or broken interval cannot flood a frame.
double TickSeconds(double seconds) {
  // Also catches negative and non-finite times, which compare or schedule badly.
  if (!std::isfinite(seconds) || seconds < Engine::FrameLoop::kFrameSeconds) return Engine::FrameLoop::kFrameSeconds;
  return seconds;
}

}  // namespace

void BustshotController::SetAnimationSprite(const std::string& filename, int x, int y, int ox, int oy, int interval,
                                            int patternCount) {
  StopAnimation();
  if (patternCount < 1) {
    Engine::Log::Here(Engine::Log::Level::Warning, "sprite animation " + filename + ": " + std::to_string(patternCount) + " frames, shown as one");
    // The count is a divisor for the frame width and for the tick below, so it must be at least 1.
    patternCount = 1;
  }
  const int depth = SavedDepth();
  SetLayers(Names{filename}, 0.0f, 0, patternCount);
  // Whole-number division drops the remainder: a strip 1000 wide with 3 frames gives 333 per
  // frame.
  transform().Size({static_cast<float>(GetWidth() / patternCount), static_cast<float>(GetHeight())});
  // The pivots are fractions of the node's size, so the size of one frame has to be set before
  // them.
  SetPivotX(ox);
  SetPivotY(oy);
  SetPositionX(x, depth);
  SetPositionY(y, depth);
  // Makes this placement the saved one, so a later LoadState returns here.
  SaveState();
  const Engine::LivenessToken alive = liveness_.Token();
  // The interval is in milliseconds: 100 gives 0.1 s, and 0 is raised to one frame.
  const double seconds = TickSeconds(static_cast<double>(interval) / 1000.0);
  animationEvent = Engine::Rx::Timer(host_.Loop(), seconds, seconds)
                       .TakeWhile([this, alive](const std::int64_t&) { return alive.IsAlive() && isTextureAnimationPlaying; })
                       .Subscribe([this, filename, patternCount](const std::int64_t& tick) {
                         // Wraps round the strip: with 4 frames, tick 5 shows frame 1.
                         const int frame = static_cast<int>(tick % patternCount);
                         SetLayers(Names{filename}, 0.0f, frame, patternCount);
                       });
  Active(false);
  // StopAnimation cleared this flag, and the timer checks it on each tick, so it must be true
  // before the first tick or the animation ends there.
  isTextureAnimationPlaying = true;
}

void BustshotController::SetAnimation(const std::string& directory, float duration) {
  animationCount = 0;
  if (!std::isfinite(duration) || duration <= 0.0f) {
    Engine::Log::Here(Engine::Log::Level::Warning, "sprite animation " + directory + ": no usable frame time, " +
                         std::to_string(kDefaultFrameSeconds) + " s per frame");
    duration = kDefaultFrameSeconds;
  }
  animationDuration = duration;
  animations = env_.resources.FindFolder(WithoutBm(directory));
  // The current picture stays, and StartAnimation will return early because the list is empty.
  if (animations.empty()) {
    Engine::Log::Here(Engine::Log::Level::Warning, "sprite animation " + directory + ": the folder has no pictures");
    return;
  }
  SetTexture(animations.front(), 0, kFrameFade);
  // The first picture is already up, so the first tick goes on with the second.
  animationCount = 1;
  image_.UVRect({0.0f, 0.0f, 1.0f, 1.0f});
  transform().Size({static_cast<float>(animations.front().size.width), static_cast<float>(animations.front().size.height)});
}

void BustshotController::ShowFrame(int index) {
  // Also guards the clamp, whose upper bound would be -1 for an empty list, below its lower bound.
  if (animations.empty()) return;
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, AnimationFrameCount() - 1));
  SetTexture(animations[at], 0, kFrameFade);
}

void BustshotController::StartAnimation(bool loopPlay) {
  StopAnimation();
  if (animations.empty()) return;
  isAnimationPlaying = true;
  const int frames = AnimationFrameCount();
  // While skipping, a one-shot animation jumps straight to its last picture without a timer; a
  // looping one still runs.
  if (!loopPlay && SkipValue() >= 0) {
    ShowFrame(frames - 1);
    animationCount = frames - 1;
    isAnimationPlaying = false;
    return;
  }
  const Engine::LivenessToken alive = liveness_.Token();
  const double seconds = TickSeconds(animationDuration);
  animationEvent = Engine::Rx::Timer(host_.Loop(), seconds, seconds)
                       .TakeWhile([this, alive](const std::int64_t&) {
                         return alive.IsAlive() && isAnimationPlaying && IsVisible();
                       })
                       .DoOnCompleted([this, alive, loopPlay, frames] {
                         // The stream also completes when the sprite is gone, so this check must
                         // come before any member is touched. Otherwise it completes when the
                         // animation has run out, was stopped by its flag or the sprite was
                         // hidden, and rests on the last picture.
                         if (!alive.IsAlive()) return;
                         ShowFrame(frames - 1);
                         if (loopPlay) animationCount = 0;
                         else isAnimationPlaying = false;
                       })
                       .Subscribe([this, loopPlay, frames](const std::int64_t&) {
                         // With 3 pictures and a count of 1, the ticks show 1 and 2 and the count
                         // reaches 3. A loop then goes on from 0; a one-shot clears its flag, and
                         // the next tick ends the stream.
                         ShowFrame(animationCount);
                         animationCount += 1;
                         if (animationCount >= frames) {
                           if (loopPlay) animationCount = 0;
                           else isAnimationPlaying = false;
                         }
                       });
}

// Strip and folder animations share animationEvent, so this stops either kind, and starting one
// ends the other.
void BustshotController::StopAnimation() {
  Handle running = std::move(animationEvent);
  animationEvent = Handle();
  running.Dispose();
  isAnimationPlaying = false;
  isTextureAnimationPlaying = false;
}

BustshotController::Handle BustshotController::ChangeLayersAtIntervals(std::vector<Names> filenamelist,
                                                                       float duration,
                                                                       std::vector<float> intervallist,
                                                                       bool isSkip) {
  StopEvent(true);
  canChangeFaceAtIntervals = true;
  // The end action below reads the last entry, so an empty list must not get that far.
  if (filenamelist.empty()) return changeLayersEvent;
  auto list = std::make_shared<std::vector<Names>>(std::move(filenamelist));
  std::vector<Engine::Rx::Observable<int>> waits;
  float previous = 0.0f;
  for (std::size_t i = 0; i < intervallist.size() && i < list->size(); ++i) {
    // A non-finite time falls back to the one before it, which makes the wait zero.
    const float at = std::isfinite(intervallist[i]) ? intervallist[i] : previous;
    const int index = static_cast<int>(i);
    // The times count from the start, but Concat runs the waits one after another, so each lasts
    // only the difference: 0.5, 1.2 and 2.0 become waits of 0.5, 0.7 and 0.8.
    waits.push_back(Engine::Rx::Timer(host_.Loop(), static_cast<double>(at - previous))
                        .Select([index](const Engine::Rx::Unit&) { return index; })
                        .Where([this](const int&) { return canChangeFaceAtIntervals; }));
    previous = at;
  }
  const Engine::LivenessToken alive = liveness_.Token();
  // Finally runs after a normal end as well as after a cut. This flag tells them apart, so that
  // only a cut jumps to the last set. It is shared because the callbacks outlive this call.
  auto completed = std::make_shared<bool>(false);
  changeLayersEvent =
      Engine::Rx::Concat(std::move(waits))
          .DoOnCompleted([completed] { *completed = true; })
          .Finally([this, alive, list, completed] {
            if (!alive.IsAlive() || *completed) return;
            if (!EmptyFirstName(list->back())) SetLayers(list->back(), 0.0f, 0, 1);
          })
          .Subscribe([this, list, duration](const int& i) {
            const Names& names = (*list)[static_cast<std::size_t>(i)];
            if (!EmptyFirstName(names)) SetLayers(names, duration, 0, 1);
          });
  // Cancelling right after the start lets the end action show the last set without waiting; the
  // handle returned is then empty.
  if (isSkip) {
    Handle running = std::move(changeLayersEvent);
    changeLayersEvent = Handle();
    running.Dispose();
  }
  return changeLayersEvent;
}

}  // namespace ADV::Stage
