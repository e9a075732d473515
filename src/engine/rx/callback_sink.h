// The end of a chain that calls the subscriber's functions, none of them during a teardown. An
// error without an error function goes to the log: the game goes on, but somebody should hear of it.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/rx/disposable.h"
#include "engine/rx/observer.h"
#include "engine/rx/teardown.h"

namespace Engine::Rx::Detail {

template <class T>
class CallbackSink final : public Observer<T>, public Disposable {
 public:
  CallbackSink(std::function<void(const T&)> onNext, std::function<void()> onCompleted,
               std::function<void(const Error&)> onError)
      : onNext_(std::move(onNext)), onCompleted_(std::move(onCompleted)), onError_(std::move(onError)) {}

  void SetUpstream(const Subscription& upstream) {
    // The sink may already have ended when its upstream arrives, so the upstream is disposed here;
    // nothing would do it later.
    if (IsDisposed()) {
      Subscription(upstream).Dispose();
      return;
    }
    // Held weakly, so the sink does not keep its upstream alive.
    upstream_ = upstream.Weak();
  }

  bool IsClosed() const override { return IsDisposed(); }
  void OnNext(const T& value) override {
    if (!IsDisposed() && onNext_ && !Teardown::InProgress()) onNext_(value);
  }
  void OnCompleted() override {
    if (IsDisposed()) return;
    MarkDisposed();
    CancelUpstream();
    if (onCompleted_ && !Teardown::InProgress()) onCompleted_();
  }
  void OnError(const Error& error) override {
    if (IsDisposed()) return;
    MarkDisposed();
    CancelUpstream();
    if (Teardown::InProgress()) return;
    if (onError_) {
      onError_(error);
    } else {
      Log::Error("unhandled stream error: " + error.message);
    }
  }

 private:
  void OnDispose() override { CancelUpstream(); }
  void CancelUpstream() {
    // Emptying the member first makes a nested or second call do nothing, while the locked pointer
    // keeps the upstream alive during Dispose.
    const std::shared_ptr<Disposable> upstream = std::exchange(upstream_, {}).lock();
    if (upstream) upstream->Dispose();
  }

  std::function<void(const T&)> onNext_;
  std::function<void()> onCompleted_;
  std::function<void(const Error&)> onError_;
  std::weak_ptr<Disposable> upstream_;
};

}  // namespace Engine::Rx::Detail
