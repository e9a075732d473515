// The links behind Select, Where, TakeWhile and Take (included by observable.h). Each keeps its
// function by value, so a value passes through without any call through std::function.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/rx/observer.h"
#include "engine/rx/operator_sink.h"

namespace Engine::Rx::Detail {

// Passes values one at a time from the stream above to the observer below, changing them, dropping
// them or cutting the stream short. A sink that stops early calls Complete, which cancels the
// upstream before the observer below hears the end. Each subscription through a sink has its own
// count or function copy, so subscribers do not affect one another.
template <class In, class Out, class F>
class SelectSink final : public OperatorSink<In, Out> {
 public:
  SelectSink(ObserverPtr<Out> downstream, F selector)
      : OperatorSink<In, Out>(std::move(downstream)), selector_(std::move(selector)) {}
  void OnNext(const In& value) override {
    // Emit drops values after the end anyway; this check also keeps the selector from running
    // then.
    if (!this->IsDisposed()) this->Emit(selector_(value));
  }

 private:
  F selector_;
};

template <class T, class P>
class WhereSink final : public OperatorSink<T, T> {
 public:
  WhereSink(ObserverPtr<T> downstream, P predicate)
      : OperatorSink<T, T>(std::move(downstream)), predicate_(std::move(predicate)) {}
  void OnNext(const T& value) override {
    if (!this->IsDisposed() && predicate_(value)) this->Emit(value);
  }

 private:
  P predicate_;
};

template <class T, class P>
class TakeWhileSink final : public OperatorSink<T, T> {
 public:
  TakeWhileSink(ObserverPtr<T> downstream, P predicate)
      : OperatorSink<T, T>(std::move(downstream)), predicate_(std::move(predicate)) {}
  void OnNext(const T& value) override {
    if (this->IsDisposed()) return;
    if (predicate_(value)) {
      this->Emit(value);
    } else {
      this->Complete();
    }
  }

 private:
  P predicate_;
};

template <class T>
class TakeSink final : public OperatorSink<T, T> {
 public:
  TakeSink(ObserverPtr<T> downstream, std::int64_t count) : OperatorSink<T, T>(std::move(downstream)), left_(count) {}
  void OnNext(const T& value) override {
    if (this->IsDisposed()) return;
    --left_;
    this->Emit(value);
    // Take(2) counts 2 to 1, then 1 to 0, and completes within the second value's call instead of
    // waiting for a third.
    if (left_ <= 0) this->Complete();
  }

 private:
  // Starts at 1 or more, as Observable::Take answers smaller counts with CompletedSource.
  std::int64_t left_;
};

// Completes every subscriber at once.
template <class T>
class CompletedSource final : public Source<T> {
 public:
  Subscription Subscribe(const ObserverPtr<T>& observer) const override {
    observer->OnCompleted();
    return {};
  }
};

}  // namespace Engine::Rx::Detail
