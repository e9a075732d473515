// Lets code that does not own an object (a running tween, a timer callback) find out that the
// object has been destroyed. The object keeps a Liveness; others keep tokens or CheckedPtrs,
// which read as dead from the moment the Liveness is destroyed.
#pragma once

#include <memory>

namespace Engine {

class LivenessToken {
 public:
  LivenessToken() = default;  // never alive
  bool IsAlive() const { return !flag_.expired(); }

 private:
  friend class Liveness;
  explicit LivenessToken(std::weak_ptr<const char> flag) : flag_(std::move(flag)) {}
  std::weak_ptr<const char> flag_;
};

class Liveness {
 public:
  Liveness() : flag_(std::make_shared<const char>('\0')) {}
  // A copy belongs to a new object: it does not share the original's tokens.
  Liveness(const Liveness&) : Liveness() {}
  Liveness& operator=(const Liveness&) { return *this; }
  ~Liveness() = default;

  LivenessToken Token() const { return LivenessToken(flag_); }

 private:
  std::shared_ptr<const char> flag_;
};

// A non-owning pointer that reads as null once its object's Liveness has gone.
template <class T>
class CheckedPtr {
 public:
  CheckedPtr() = default;
  CheckedPtr(T* object, LivenessToken token) : object_(object), token_(std::move(token)) {}

  T* Get() const { return token_.IsAlive() ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* object_ = nullptr;
  LivenessToken token_;
};

}  // namespace Engine
