// A stream of values over time: what a tween, a timer, per-frame ticks or taps deliver. Cheap to
// copy (copies share one source) and cold: each subscription runs the source anew, except for
// streams that come from a subject. Chained operators are members; sources and operators that
// combine several streams are free functions (sources.h, combine_operators.h, frame_sources.h).
// Single-threaded. Nothing allocates per value; subscribing allocates the chain's links.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/callback_sink.h"
#include "engine/rx/error.h"
#include "engine/rx/observer.h"
#include "engine/rx/operator_sink.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"

namespace Engine {
class FrameLoop;
}

namespace Engine::Rx {

template <class T>
class Observable {
 public:
  using ValueType = T;

  // A stream without a source: subscribing completes at once.
  Observable() = default;
  explicit Observable(std::shared_ptr<const Source<T>> source) : source_(std::move(source)) {}

  // The functions may be empty. Values and the end may arrive before Subscribe returns.
  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {},
                         std::function<void(const Error&)> onError = {}) const;
  Subscription Subscribe(const ObserverPtr<T>& observer) const;
  // Runs the stream for its side effects (a tween's writes), ignoring what it delivers.
  Subscription Subscribe() const { return Subscribe(std::function<void(const T&)>()); }

  template <class F>
  auto Select(F selector) const;
  template <class P>
  Observable Where(P predicate) const;
  // Ends (without the failing value) at the first value the predicate rejects.
  template <class P>
  Observable TakeWhile(P predicate) const;
  // Ends after `count` values; with 0 or less at once, without subscribing above.
  Observable Take(std::int64_t count) const;
  // Runs `action` once when the subscription ends for any reason: after the observer has heard
  // of a completion or an error, or after a cancellation has reached the stream above; never
  // during a teardown (see teardown.h), nor does DoOnCompleted's.
  Observable Finally(std::function<void()> action) const;
  // Runs `action` on completion, before the observer hears of it.
  Observable DoOnCompleted(std::function<void()> action) const;
  // Subscribes again each time the stream completes, for ever. A pass that completes inside its
  // own Subscribe call would repeat without end within one frame, so that ends the repetition.
  Observable Repeat() const;
  // Delivers the values, and the end, after the frame in which they arrive has been drawn.
  Observable ObserveOnAfterFrame(FrameLoop& loop) const;
  Observable<Unit> AsUnitObservable() const;

 private:
  std::shared_ptr<const Source<T>> source_;
};

namespace Detail {

// A single-input operator: each subscription gets a new sink made by `makeSink(observer)`.
template <class In, class Out, class MakeSink>
class OperatorSource final : public Source<Out> {
 public:
  OperatorSource(Observable<In> upstream, MakeSink makeSink)
      : upstream_(std::move(upstream)), makeSink_(std::move(makeSink)) {}
  Subscription Subscribe(const ObserverPtr<Out>& observer) const override {
    return Connect(makeSink_(observer), upstream_);
  }

 private:
  Observable<In> upstream_;
  MakeSink makeSink_;
};

template <class Out, class In, class MakeSink>
Observable<Out> MakeOperator(const Observable<In>& upstream, MakeSink makeSink) {
  return Observable<Out>(std::make_shared<const OperatorSource<In, Out, MakeSink>>(upstream, std::move(makeSink)));
}

}  // namespace Detail
}  // namespace Engine::Rx

#include "engine/rx/after_frame_operator.h"
#include "engine/rx/end_action_operators.h"
#include "engine/rx/filter_operators.h"
#include "engine/rx/repeat_operator.h"

namespace Engine::Rx {

template <class T>
Subscription Observable<T>::Subscribe(const ObserverPtr<T>& observer) const {
  if (!source_) {
    observer->OnCompleted();
    return {};
  }
  return source_->Subscribe(observer);
}

template <class T>
Subscription Observable<T>::Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted,
                                      std::function<void(const Error&)> onError) const {
  auto sink = std::make_shared<Detail::CallbackSink<T>>(std::move(onNext), std::move(onCompleted), std::move(onError));
  sink->SetUpstream(Subscribe(ObserverPtr<T>(sink)));
  return Subscription(sink);
}

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const {
  using Out = std::decay_t<std::invoke_result_t<F&, const T&>>;
  return Detail::MakeOperator<Out>(*this, [selector = std::move(selector)](const ObserverPtr<Out>& observer) {
    return std::make_shared<Detail::SelectSink<T, Out, F>>(observer, selector);
  });
}

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P predicate) const {
  return Detail::MakeOperator<T>(*this, [predicate = std::move(predicate)](const ObserverPtr<T>& observer) {
    return std::make_shared<Detail::WhereSink<T, P>>(observer, predicate);
  });
}

template <class T>
template <class P>
Observable<T> Observable<T>::TakeWhile(P predicate) const {
  return Detail::MakeOperator<T>(*this, [predicate = std::move(predicate)](const ObserverPtr<T>& observer) {
    return std::make_shared<Detail::TakeWhileSink<T, P>>(observer, predicate);
  });
}

template <class T>
Observable<T> Observable<T>::Take(std::int64_t count) const {
  if (count <= 0) return Observable(std::make_shared<const Detail::CompletedSource<T>>());
  return Detail::MakeOperator<T>(*this, [count](const ObserverPtr<T>& observer) {
    return std::make_shared<Detail::TakeSink<T>>(observer, count);
  });
}

template <class T>
Observable<T> Observable<T>::Finally(std::function<void()> action) const {
  return Detail::MakeOperator<T>(*this, [action = std::move(action)](const ObserverPtr<T>& observer) {
    return std::make_shared<Detail::FinallySink<T>>(observer, action);
  });
}

template <class T>
Observable<T> Observable<T>::DoOnCompleted(std::function<void()> action) const {
  return Detail::MakeOperator<T>(*this, [action = std::move(action)](const ObserverPtr<T>& observer) {
    return std::make_shared<Detail::DoOnCompletedSink<T>>(observer, action);
  });
}

template <class T>
Observable<T> Observable<T>::Repeat() const {
  return Observable(std::make_shared<const Detail::RepeatSource<T>>(*this));
}

template <class T>
Observable<T> Observable<T>::ObserveOnAfterFrame(FrameLoop& loop) const {
  return Detail::MakeOperator<T>(*this, [&loop](const ObserverPtr<T>& observer) {
    return Detail::AfterFrameSink<T>::Make(observer, loop);
  });
}

template <class T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
  return Select([](const T&) { return Unit{}; });
}

}  // namespace Engine::Rx
