// Streams that need no clock: one value, nothing, no end, or a stream built anew for each
// subscriber. Return and Empty deliver inside the Subscribe call.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/observable.h"

namespace Engine::Rx {
namespace Detail {

template <class T>
class ReturnSource final : public Source<T> {
 public:
  explicit ReturnSource(T value) : value_(std::move(value)) {}
  Subscription Subscribe(const ObserverPtr<T>& observer) const override {
    observer->OnNext(value_);
    observer->OnCompleted();
    return {};
  }

 private:
  T value_;
};

template <class T>
class NeverSource final : public Source<T> {
 public:
  Subscription Subscribe(const ObserverPtr<T>&) const override { return {}; }
};

template <class T, class F>
class DeferSource final : public Source<T> {
 public:
  explicit DeferSource(F factory) : factory_(std::move(factory)) {}
  Subscription Subscribe(const ObserverPtr<T>& observer) const override { return factory_().Subscribe(observer); }

 private:
  F factory_;
};

}  // namespace Detail

// One value, then the end.
template <class T>
Observable<std::decay_t<T>> Return(T&& value) {
  using V = std::decay_t<T>;
  return Observable<V>(std::make_shared<const Detail::ReturnSource<V>>(std::forward<T>(value)));
}

template <class T>
Observable<T> Empty() {
  return Observable<T>(std::make_shared<const Detail::CompletedSource<T>>());
}

// Neither a value nor an end.
template <class T>
Observable<T> Never() {
  return Observable<T>(std::make_shared<const Detail::NeverSource<T>>());
}

// `factory()` is called at each subscription; what it returns is subscribed.
template <class F>
auto Defer(F factory) -> std::invoke_result_t<F&> {
  using Result = std::invoke_result_t<F&>;
  using T = typename Result::ValueType;
  return Result(std::make_shared<const Detail::DeferSource<T, F>>(std::move(factory)));
}

}  // namespace Engine::Rx
