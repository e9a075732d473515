// The links behind Finally and DoOnCompleted (included by observable.h): actions tied to the end
// of a subscription rather than to its values.
#pragma once

#include <functional>
#include <utility>

#include "engine/rx/observer.h"
#include "engine/rx/operator_sink.h"
#include "engine/rx/teardown.h"

namespace Engine::Rx::Detail {

template <class T>
class FinallySink final : public OperatorSink<T, T> {
 public:
  FinallySink(ObserverPtr<T> downstream, std::function<void()> action)
      : OperatorSink<T, T>(std::move(downstream)), action_(std::move(action)) {}
  void OnNext(const T& value) override { this->Emit(value); }

 private:
  void Ended() override {
    if (action_ && !Teardown::InProgress()) action_();
  }
  std::function<void()> action_;
};

template <class T>
class DoOnCompletedSink final : public OperatorSink<T, T> {
 public:
  DoOnCompletedSink(ObserverPtr<T> downstream, std::function<void()> action)
      : OperatorSink<T, T>(std::move(downstream)), action_(std::move(action)) {}
  void OnNext(const T& value) override { this->Emit(value); }
  void OnCompleted() override {
    if (this->IsDisposed()) return;
    if (action_ && !Teardown::InProgress()) action_();
    this->Complete();
  }

 private:
  std::function<void()> action_;
};

}  // namespace Engine::Rx::Detail
