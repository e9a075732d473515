/*
 * Turns frame loop callbacks into streams. Each Subscribe hands the loop a callback that captures
 * a new registration and the observer, then stores the returned handle in that registration;
 * disposing the subscription resets the handle. The loop is held by reference, so it must outlive
 * the streams and their subscriptions.
 */
#include "engine/rx/frame_sources.h"

#include <memory>
#include <utility>

#include "engine/loop/update_handle.h"

namespace Engine::Rx {
namespace {

// The loop's callback owns this (subscribers hold it weakly); cancelling drops the callback.
class LoopRegistration final : public Disposable {
 public:
  UpdateHandle handle;

 private:
  void OnDispose() override { handle.Reset(); }
};

class TimerSource final : public Source<Unit> {
 public:
  TimerSource(FrameLoop& loop, double seconds) : loop_(loop), seconds_(seconds) {}
  Subscription Subscribe(const ObserverPtr<Unit>& observer) const override {
    auto registration = std::make_shared<LoopRegistration>();
    registration->handle = loop_.AddTimer(seconds_, [registration, observer] {
      observer->OnNext(Unit{});
      // If the value made the link below end, as with Take(1), that link ignores this call.
      observer->OnCompleted();
    });
    return Subscription(registration);
  }

 private:
  FrameLoop& loop_;
  double seconds_;
};

class PeriodicTimerSource final : public Source<std::int64_t> {
 public:
  PeriodicTimerSource(FrameLoop& loop, double dueSeconds, double periodSeconds)
      : loop_(loop), dueSeconds_(dueSeconds), periodSeconds_(periodSeconds) {}
  Subscription Subscribe(const ObserverPtr<std::int64_t>& observer) const override {
    auto registration = std::make_shared<LoopRegistration>();
    // Naming loop_ in the lambda would capture this, and the callback does not keep the source
    // alive.
    FrameLoop* loop = &loop_;
    registration->handle = loop_.AddUpdate(
        [registration, observer, loop, period = periodSeconds_, next = loop_.Time() + dueSeconds_,
         count = std::int64_t{0}]() mutable {
          const double now = loop->Time();
          if (now + FrameLoop::kTimeTolerance < next) return;
          // Stepping from the due time, not from now, keeps late frames from shifting the
          // schedule. With a first tick due at 11.0 and a period of 0.5, a frame at 12.2 delivers
          // 0 and sets 11.5; the next two frames deliver 1 and 2 to catch up.
          next = period > 0.0 ? next + period : now;
          observer->OnNext(count++);
        });
    return Subscription(registration);
  }

 private:
  FrameLoop& loop_;
  double dueSeconds_;
  double periodSeconds_;
};

class EveryUpdateSource final : public Source<double> {
 public:
  explicit EveryUpdateSource(FrameLoop& loop) : loop_(loop) {}
  Subscription Subscribe(const ObserverPtr<double>& observer) const override {
    auto registration = std::make_shared<LoopRegistration>();
    FrameLoop* loop = &loop_;
    // The time is read when the callback runs, not at subscription.
    registration->handle = loop_.AddUpdate([registration, observer, loop] { observer->OnNext(loop->Time()); });
    return Subscription(registration);
  }

 private:
  FrameLoop& loop_;
};

}  // namespace

Observable<Unit> Timer(FrameLoop& loop, double seconds) {
  return Observable<Unit>(std::make_shared<const TimerSource>(loop, seconds));
}

Observable<std::int64_t> Timer(FrameLoop& loop, double dueSeconds, double periodSeconds) {
  return Observable<std::int64_t>(std::make_shared<const PeriodicTimerSource>(loop, dueSeconds, periodSeconds));
}

Observable<double> EveryUpdate(FrameLoop& loop) {
  return Observable<double>(std::make_shared<const EveryUpdateSource>(loop));
}

}  // namespace Engine::Rx
