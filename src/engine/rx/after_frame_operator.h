// The link behind ObserveOnAfterFrame (included by observable.h): values are held until the
// frame has been drawn, then delivered in arrival order, followed by the end if it came.
// The loop keeps the link alive while it is subscribed; the buffers keep their capacity, so a
// running stream allocates nothing per value.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/loop/update_handle.h"
#include "engine/rx/observer.h"
#include "engine/rx/operator_sink.h"

namespace Engine::Rx::Detail {

template <class T>
class AfterFrameSink final : public OperatorSink<T, T> {
 public:
  explicit AfterFrameSink(ObserverPtr<T> downstream) : OperatorSink<T, T>(std::move(downstream)) {}

  static std::shared_ptr<AfterFrameSink> Make(ObserverPtr<T> downstream, FrameLoop& loop) {
    auto sink = std::make_shared<AfterFrameSink>(std::move(downstream));
    sink->flush_ = loop.AddEndOfFrameUpdate([sink] { sink->Flush(); });
    return sink;
  }

  void OnNext(const T& value) override {
    if (!this->IsDisposed() && end_ == End::None) arrived_.push_back(value);
  }
  void OnCompleted() override {
    if (end_ == End::None) end_ = End::Completed;
  }
  void OnError(const Error& error) override {
    if (end_ != End::None) return;
    end_ = End::Failed;
    error_ = error;
  }

 private:
  enum class End { None, Completed, Failed };

  void Flush() {
    delivering_.swap(arrived_);  // values arriving during delivery wait for the next frame
    for (const T& value : delivering_) this->Emit(value);
    delivering_.clear();
    if (!arrived_.empty()) return;
    if (end_ == End::Completed) this->Complete();
    if (end_ == End::Failed) this->Fail(error_);
  }
  void Ended() override {
    arrived_.clear();
    flush_.Reset();
  }

  std::vector<T> arrived_;
  std::vector<T> delivering_;
  End end_ = End::None;
  Error error_;
  UpdateHandle flush_;
};

}  // namespace Engine::Rx::Detail
