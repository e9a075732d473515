// The link that one subscription makes through an operator: it observes the stream above,
// forwards to the observer below, and is the handle by which the observer below cancels.
// It holds the observer below strongly and the subscription above weakly, so no cycle forms
// and a chain is freed once its source lets go of it. Ending, by itself or by cancellation,
// happens once: the upstream is cancelled first, then the end hooks run.
#pragma once

#include <memory>
#include <utility>

#include "engine/rx/disposable.h"
#include "engine/rx/observer.h"

namespace Engine::Rx::Detail {

template <class In, class Out>
class OperatorSink : public Observer<In>, public Disposable {
 public:
  explicit OperatorSink(ObserverPtr<Out> downstream) : downstream_(std::move(downstream)) {}

  // The subscription above, once its Subscribe call has returned. When this link has already
  // ended (the source delivered everything during Subscribe), it is cancelled at once.
  void SetUpstream(const Subscription& upstream) {
    if (IsDisposed()) {
      Subscription(upstream).Dispose();
      return;
    }
    upstream_ = upstream.Weak();
  }

  void OnCompleted() override { Complete(); }
  void OnError(const Error& error) override { Fail(error); }
  bool IsClosed() const override { return IsDisposed() || downstream_->IsClosed(); }

 protected:
  void Emit(const Out& value) {
    if (!IsDisposed()) downstream_->OnNext(value);
  }
  void Complete() {
    if (IsDisposed()) return;
    MarkDisposed();
    CancelSources();
    Ending();
    downstream_->OnCompleted();
    Ended();
  }
  void Fail(const Error& error) {
    if (IsDisposed()) return;
    MarkDisposed();
    CancelSources();
    Ending();
    downstream_->OnError(error);
    Ended();
  }

  // Runs once when the link ends for any reason, before the observer below hears of it.
  virtual void Ending() {}
  // Runs once when the link ends for any reason, after the observer below has heard of it.
  virtual void Ended() {}
  // Cancels whatever feeds this link; operators with several inputs cancel them all.
  virtual void CancelSources() { CancelUpstream(); }

  // For sources that loop inside Subscribe: true when nothing further down takes values, after
  // cancelling this link.
  bool StopIfClosed() {
    if (!IsDisposed() && downstream_->IsClosed()) Dispose();
    return IsDisposed();
  }

  void CancelUpstream() {
    const std::shared_ptr<Disposable> upstream = std::exchange(upstream_, {}).lock();
    if (upstream) upstream->Dispose();
  }

 private:
  void OnDispose() final {
    CancelSources();
    Ending();
    Ended();
  }

  ObserverPtr<Out> downstream_;
  std::weak_ptr<Disposable> upstream_;
};

// Subscribes `sink` to `upstream` and returns the handle for the observer below.
template <class Sink, class In>
Subscription Connect(const std::shared_ptr<Sink>& sink, const In& upstream) {
  sink->SetUpstream(upstream.Subscribe(sink));
  return Subscription(sink);
}

}  // namespace Engine::Rx::Detail
