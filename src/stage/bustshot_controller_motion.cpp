// The motions of a character sprite: route runs and hops move the sprite itself; floats and
// shakes move its wrapper, so that the sprite's place and saved end state stay untouched.
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/rx/rx.h"
#include "stage/bustshot_controller.h"
#include "tween/stage_coordinates.h"

namespace ADV::Stage {
namespace {

// Zero, negative, infinite and NaN durations all become 0.
float SafeDuration(float duration) { return (std::isfinite(duration) && duration > 0.0f) ? duration : 0.0f; }

struct QuakeOffsets {
  float x = 0, y = 0, depth = 0;
  bool random = false;
};

// Turns a direction code into offsets of strength a. Quake passes half its level, so level 6 with
// code 1 gives -3 across and 3 up. Codes 4 and 6 also ask for random movement, and an unknown code
// gives no movement at all.
QuakeOffsets OffsetsFor(int vector, float a) {
  switch (vector) {
    case 0: return {a, 0, 0, false};
    case 1: return {-a, a, 0, false};
    case 2: return {0, a, 0, false};
    case 3: return {a, a, 0, false};
    case 4: return {a, a, 0, true};
    case 5: return {0, 0, a, false};
    case 6: return {a, a, a, true};
    case 7: return {0, a, 0, false};
    default: return {};
  }
}

}  // namespace

// Ends whatever moves the wrapper and puts it back at its rest place, which for a bustshot is 360
// below that of a sprite. Floats and quakes share this one handle, so starting or stopping either
// ends the other.
void BustshotController::ResetParent() {
  // The handle is moved out before it is disposed: a callback run by the disposal, such as the
  // onNext of Quake, may store a new motion in LastEvent, and that must not be overwritten
  // afterwards.
  Handle running = std::move(parent_.LastEvent);
  parent_.LastEvent = Handle();
  running.Dispose();
  parent_.transform().LocalScale({1.0f, 1.0f, 1.0f});
  parent_.transform().LocalPosition(isSprite ? Engine::Vector3{0.0f, 0.0f, 0.0f} : Engine::Vector3{0.0f, -360.0f, 0.0f});
}

// Runs the routes one after another. Routes and durations are paired by index, and the surplus of
// the longer list is dropped. The state is saved before the run begins.
void BustshotController::StartMovement(std::vector<Transition::Control> routes, std::vector<float> controlDurations,
                                       Next onNext) {
  StopEvent(true);
  const std::size_t count = std::min(routes.size(), controlDurations.size());
  routes.resize(count);
  SaveState(routes);
  if (count > 0) {
    std::vector<Transition::Progress> segments;
    const Engine::Vector2 anchor = StageCoordinates::GetAnchor(transform());
    for (std::size_t i = 0; i < count; ++i) {
      const Transition::Control route = routes[i];
      const float duration = SafeDuration(controlDurations[i]);
      // Deferred, so that each segment is built only when Concat reaches it, after the one before
      // has moved the sprite. The anchor is the same for the whole run.
      segments.push_back(Engine::Rx::Defer([this, route, duration, anchor] {
        const Transition::Progress tween = Transition::Tween(host_, duration, Transition::EaseType::LINEAR);
        return Transition::To(tween, *this, route, anchor, false, false);
      }));
    }
    const Engine::LivenessToken alive = liveness_.Token();
    movementEvent = Engine::Rx::Concat(std::move(segments))
                        .Finally([this, alive] {
                          if (alive.IsAlive()) movementEvent = Handle();
                        })
                        .Subscribe();
  }
  // Called as soon as the run has started, not when it ends, and also when there was no route.
  if (onNext) onNext();
}

// Sways the wrapper without end around its rest place, until StopFloat or another wrapper motion.
// The reach is vec times initSpeed.
void BustshotController::Float(int initSpeed, int vector, Engine::Vector3 vec, float duration) {
  Transition::Control to;
  const float speed = static_cast<float>(initSpeed);
  to.position = {vec.x * speed, vec.y * speed, 0.0f};
  // Clamped before the cast, since a float beyond the range of int32 has no defined conversion.
  to.z = static_cast<std::int32_t>(std::trunc(std::clamp(vec.z * speed, -1e6f, 1e6f)));
  to.rotation = 0.0f;
  to.alpha = 1.0f;
  to.size = GetSize();
  StopEvent(true);
  ResetParent();
  // Set only after ResetParent, because disposing of an earlier float may run its Finally, which
  // clears this flag.
  isFloat = true;
  // Speed 2, vector 4 and duration 0.5 give a period of 1.25. A vector of 0 gives infinity or NaN,
  // which the next line turns into no sway.
  const float period = std::fabs(static_cast<float>(initSpeed) / static_cast<float>(vector) * duration * 5.0f);
  if (!std::isfinite(period) || period <= 0.0f) return;  // no sway: the sprite rests
  const Engine::LivenessToken alive = liveness_.Token();
  const Transition::Progress pass =
      Transition::Tween(host_, period, Transition::EaseType::SIN).TakeWhile([this](float) { return isFloat; });
  parent_.LastEvent = Transition::To(pass, parent_, to, StageCoordinates::GetAnchor(parent_.transform()), true, false)
                          .Repeat()
                          .TakeWhile([this](float) { return isFloat; })
                          .Finally([this, alive] {
                            if (alive.IsAlive()) isFloat = false;
                          })
                          .Subscribe();
}

// Since the wrapper has one handle, this also ends a running quake.
void BustshotController::StopFloat() {
  ResetParent();
  isFloat = false;
}

// Hops with the sprite itself, not the wrapper, after ending both its own tween and any wrapper
// motion. Finish then either starts the hop or keeps it for later; the new order is applied when
// the hop ends.
BustshotController::Handle BustshotController::Jump(int x, int y, float duration, bool deferred, int newOrder,
                                                    Next onNext) {
  StopEvent(true);
  ResetParent();
  isFloat = false;
  isQuake = false;
  Transition::Control to;
  // The script's y runs the other way from the stage's, so 50 becomes -50.
  to.position = {static_cast<float>(x), -static_cast<float>(y), 0.0f};
  to.size = GetSize();
  const Transition::Progress tween = Transition::Tween(host_, SafeDuration(duration), Transition::EaseType::JUMP);
  Transition::Progress stream = Transition::To(tween, *this, to, StageCoordinates::GetAnchor(transform()), true, false);
  return Finish(std::move(stream), deferred, [this, newOrder] { SortAfterOrder(newOrder); }, std::move(onNext));
}

// Shakes the wrapper, so the sprite's own place is unaffected. A limited quake is one tween; an
// endless one repeats a very short pass until isQuake is cleared or the handle is disposed.
BustshotController::Handle BustshotController::Quake(int level, int vector, float, bool isEndless, Next onNext) {
  StopEvent(true);
  ResetParent();
  isQuake = false;
  const QuakeOffsets offsets = OffsetsFor(vector, static_cast<float>(level) * 0.5f);
  // Must follow ResetParent, as the end of an earlier quake may clear the flag, and the streams
  // below stop as soon as they see it false.
  isQuake = true;
  Transition::Control to;
  const float factor = isEndless ? 4.0f : 1.0f;
  to.position = {offsets.x * factor, offsets.y * factor, 0.0f};
  // The depth is cut to a whole number before the factor is applied: level 3 with code 5 gives
  // 1.5, cut to 1, so an endless quake uses 4 and not 6.
  to.z = static_cast<std::int32_t>(factor * std::trunc(std::clamp(offsets.depth, -1e6f, 1e6f)));
  to.size = GetSize();
  const Engine::Vector2 anchor = StageCoordinates::GetAnchor(parent_.transform());
  const Engine::LivenessToken alive = liveness_.Token();
  auto stillQuaking = [this](float) { return isQuake; };
  if (isEndless) {
    const Transition::Progress pass = Transition::Tween(host_, 0.02f, Transition::EaseType::SIN, 1)
                                          .TakeWhile(stillQuaking)
                                          .ObserveOnAfterFrame(host_.Loop());
    parent_.LastEvent = Transition::To(pass, parent_, to, anchor, true, offsets.random)
                            .Repeat()
                            .TakeWhile(stillQuaking)
                            .Finally([this, alive] {
                              if (alive.IsAlive()) isQuake = false;
                            })
                            .Subscribe();
    // An endless quake never ends by itself, so a caller waiting for onNext has to be released
    // now.
    if (onNext) onNext();
    return parent_.LastEvent;
  }
  const Transition::Progress pass =
      Transition::Tween(host_, 0.2f, Transition::EaseType::QUAKE, 10).TakeWhile(stillQuaking);
  // onNext hangs on Finally, so it also runs when the quake is cut short. Only the flag depends on
  // the controller still being there.
  parent_.LastEvent = Transition::To(pass, parent_, to, anchor, true, offsets.random)
                          .Finally([this, alive, onNext = std::move(onNext)] {
                            if (alive.IsAlive()) isQuake = false;
                            if (onNext) onNext();
                          })
                          .Subscribe();
  return parent_.LastEvent;
}

void BustshotController::StopQuake() {
  ResetParent();
  isQuake = false;
}

// Scrolls the sprite sideways for as long as the handle lives: a negative vector moves it right, a
// positive one left, and the size of the number is the speed. A new call replaces the former
// scroll, and 0 just stops it.
BustshotController::Handle BustshotController::ScrollSpriteContinuously(int vector) {
  const int direction = vector < 0 ? 1 : -1;
  const double speed = std::fabs(static_cast<double>(vector));
  // Shared, because the time has to be carried from one frame to the next and the lambda cannot
  // change its own captures.
  auto oldTime = std::make_shared<double>(host_.Loop().Time());
  scrollEvent.Dispose();
  if (speed == 0.0) {
    scrollEvent = Handle();
    return scrollEvent;
  }
  scrollEvent = host_.UpdateAsObservable().Subscribe([this, direction, speed, oldTime](const double& now) {
    // Only whole steps move the sprite. At speed 60, 0.025 of elapsed time is 1.5 steps: one is
    // taken now, and because oldTime advances by just 1/60 the other half counts towards the next
    // frame.
    const double steps = std::floor((now - *oldTime) * speed);
    if (!(steps > 0.0)) return;
    const double width = transform().Size().x;
    // The picture jumps back by the part of its width beyond 1280; one that is no wider than that
    // scrolls on without wrapping.
    const double wrap = std::trunc(width - 1280.0);
    double x = static_cast<double>(PosX()) + steps * direction;
    if (wrap > 0.0) {
      // With a width of 1500 the wrap is 220: moving right, x = -639 becomes -859; moving left, x
      // = -861 becomes -641. Rounding up takes as many wraps as needed at once, so a long frame is
      // made good in one go.
      if (direction > 0 && x >= -639.0) x -= wrap * std::ceil((x + 639.0 + 1.0) / wrap);
      if (direction < 0 && x < 640.0 - width) x += wrap * std::ceil((640.0 - width - x) / wrap);
    }
    PosX(static_cast<int>(std::clamp(x, -1e9, 1e9)));
    *oldTime += steps / speed;
  });
  return scrollEvent;
}

}  // namespace ADV::Stage
