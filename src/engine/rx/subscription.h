// The handle by which an owner cancels what it subscribed to (a tween, a timer, a tap listener).
// Copies share one subscription. Dropping a handle does not cancel: the stream runs on until it
// ends or some copy is disposed. An empty handle reads as disposed.
#pragma once

#include <memory>

#include "engine/rx/disposable.h"

namespace Engine::Rx {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<Disposable> state) : state_(std::move(state)) {}

  // Cancels (once, whichever copy asks first) and lets go of the subscription.
  void Dispose();
  // True once cancelled or ended by itself, and for an empty handle.
  bool IsDisposed() const { return !state_ || state_->IsDisposed(); }
  bool IsEmpty() const { return !state_; }

  // For operators: a link that can cancel the subscription without keeping it alive.
  std::weak_ptr<Disposable> Weak() const { return state_; }

 private:
  std::shared_ptr<Disposable> state_;
};

}  // namespace Engine::Rx
