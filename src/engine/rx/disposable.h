// The state of one subscription: running until it is cancelled or its stream ends by itself.
// Cancelling runs the subclass's clean-up once; ending by itself only marks it as over.
#pragma once

namespace Engine::Rx {

class Disposable {
 public:
  virtual ~Disposable() = default;

  void Dispose() {
    if (disposed_) return;
    disposed_ = true;
    OnDispose();
  }
  bool IsDisposed() const { return disposed_; }

 protected:
  Disposable() = default;
  // The stream has ended by itself; a later Dispose does nothing.
  void MarkDisposed() { disposed_ = true; }
  virtual void OnDispose() = 0;

 private:
  bool disposed_ = false;
};

}  // namespace Engine::Rx
