// The link behind Repeat (included by observable.h). One link observes every pass in turn and
// subscribes the next pass when one completes.
#pragma once

#include <memory>
#include <utility>

#include "engine/rx/observer.h"
#include "engine/rx/operator_sink.h"

namespace Engine::Rx {
// Feeds each pass of a source into one sink, which forwards values unchanged and starts another
// pass when the current one completes. An error or a cancellation ends the repetition through
// OperatorSink. StartPass calls shared_from_this, so a shared_ptr must own the sink before the
// first pass starts.
template <class T>
class Observable;
}

namespace Engine::Rx::Detail {

template <class T>
class RepeatSink final : public OperatorSink<T, T>, public std::enable_shared_from_this<RepeatSink<T>> {
 public:
  RepeatSink(ObserverPtr<T> downstream, Observable<T> source)
      : OperatorSink<T, T>(std::move(downstream)), source_(std::move(source)) {}

  void OnNext(const T& value) override { this->Emit(value); }
  // A pass has ended.
  void OnCompleted() override {
    // Without this check, an end arriving after cancellation would start a new pass.
    if (this->IsDisposed()) return;
    if (subscribing_) {
      passEndedDuringSubscribe_ = true;
      return;
    }
    StartPass();
  }

  void StartPass() {
    subscribing_ = true;
    passEndedDuringSubscribe_ = false;
    const Subscription pass = source_.Subscribe(ObserverPtr<T>(this->shared_from_this()));
    subscribing_ = false;
    if (passEndedDuringSubscribe_) {
      // Return(5).Repeat() delivers 5 once and then completes here.
      this->Complete();
      return;
    }
    // If the link was cancelled or failed during Subscribe, this cancels the new pass at once.
    this->SetUpstream(pass);
  }

 private:
  Observable<T> source_;
  bool subscribing_ = false;
  bool passEndedDuringSubscribe_ = false;
};

template <class T>
class RepeatSource final : public Source<T> {
 public:
  explicit RepeatSource(Observable<T> source) : source_(std::move(source)) {}
  Subscription Subscribe(const ObserverPtr<T>& observer) const override {
    auto sink = std::make_shared<RepeatSink<T>>(observer, source_);
    sink->StartPass();
    return Subscription(sink);
  }

 private:
  Observable<T> source_;
};

}  // namespace Engine::Rx::Detail
