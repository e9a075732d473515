// Streams made of several streams: one after another (Concat), all at once (Merge), and "when
// all have ended" (WhenAll). "Whichever fires first" is Merge(...).Take(1). Each completes at
// once when given no streams, and fails with the first error, cancelling the rest.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/sources.h"

namespace Engine::Rx {
namespace Detail {

template <class T>
using SourceList = std::shared_ptr<const std::vector<Observable<T>>>;

// Observes the current stream; each end subscribes the next. A run of streams that end inside
// their Subscribe calls (zero-length tweens while skipping) is walked in a loop, not by recursion.
template <class T>
class ConcatSink final : public OperatorSink<T, T>, public std::enable_shared_from_this<ConcatSink<T>> {
 public:
  ConcatSink(ObserverPtr<T> downstream, SourceList<T> sources)
      : OperatorSink<T, T>(std::move(downstream)), sources_(std::move(sources)) {}

  void OnNext(const T& value) override { this->Emit(value); }
  void OnCompleted() override {
    if (this->IsDisposed()) return;
    if (subscribing_) {
      currentEnded_ = true;
      return;
    }
    SubscribeNext();
  }

  void SubscribeNext() {
    while (!this->StopIfClosed()) {
      if (next_ == sources_->size()) {
        this->Complete();
        return;
      }
      subscribing_ = true;
      currentEnded_ = false;
      const Subscription current = (*sources_)[next_++].Subscribe(ObserverPtr<T>(this->shared_from_this()));
      subscribing_ = false;
      if (!currentEnded_) {
        this->SetUpstream(current);
        return;
      }
    }
  }

 private:
  SourceList<T> sources_;
  std::size_t next_ = 0;
  bool subscribing_ = false;
  bool currentEnded_ = false;
};

template <class T>
class ConcatSource final : public Source<T> {
 public:
  explicit ConcatSource(SourceList<T> sources) : sources_(std::move(sources)) {}
  Subscription Subscribe(const ObserverPtr<T>& observer) const override {
    auto sink = std::make_shared<ConcatSink<T>>(observer, sources_);
    sink->SubscribeNext();
    return Subscription(sink);
  }

 private:
  SourceList<T> sources_;
};

template <class T>
class MergeSink;

// One input of a merge: forwards to the shared link.
template <class T>
class MergeInput final : public Observer<T> {
 public:
  explicit MergeInput(std::shared_ptr<MergeSink<T>> merge) : merge_(std::move(merge)) {}
  void OnNext(const T& value) override { merge_->OnNext(value); }
  void OnCompleted() override { merge_->OnCompleted(); }
  void OnError(const Error& error) override { merge_->OnError(error); }

 private:
  std::shared_ptr<MergeSink<T>> merge_;
};

// OnCompleted here means "one input has ended"; the merge ends after the last one.
template <class T>
class MergeSink final : public OperatorSink<T, T>, public std::enable_shared_from_this<MergeSink<T>> {
 public:
  explicit MergeSink(ObserverPtr<T> downstream) : OperatorSink<T, T>(std::move(downstream)) {}

  void Start(const std::vector<Observable<T>>& sources) {
    running_ = sources.size() + 1;  // the extra one is the subscribing itself
    inputs_.reserve(sources.size());
    for (const Observable<T>& source : sources) {
      if (this->StopIfClosed()) break;
      Subscription input = source.Subscribe(std::make_shared<MergeInput<T>>(this->shared_from_this()));
      if (this->IsDisposed()) {
        input.Dispose();
        break;
      }
      inputs_.push_back(input.Weak());
    }
    OnCompleted();
  }

  void OnNext(const T& value) override { this->Emit(value); }
  void OnCompleted() override {
    if (!this->IsDisposed() && --running_ == 0) this->Complete();
  }

 private:
  void CancelSources() override {
    std::vector<std::weak_ptr<Disposable>> inputs = std::move(inputs_);
    inputs_.clear();
    for (const std::weak_ptr<Disposable>& input : inputs) {
      if (const std::shared_ptr<Disposable> live = input.lock()) live->Dispose();
    }
  }

  std::vector<std::weak_ptr<Disposable>> inputs_;
  std::size_t running_ = 0;
};

template <class T>
class MergeSource final : public Source<T> {
 public:
  explicit MergeSource(SourceList<T> sources) : sources_(std::move(sources)) {}
  Subscription Subscribe(const ObserverPtr<T>& observer) const override {
    auto sink = std::make_shared<MergeSink<T>>(observer);
    sink->Start(*sources_);
    return Subscription(sink);
  }

 private:
  SourceList<T> sources_;
};

}  // namespace Detail

// Each stream is subscribed when the one before it has completed; completes after the last.
template <class T>
Observable<T> Concat(std::vector<Observable<T>> sources) {
  auto list = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
  return Observable<T>(std::make_shared<const Detail::ConcatSource<T>>(std::move(list)));
}
template <class T>
Observable<T> Concat(std::initializer_list<Observable<T>> sources) {
  return Concat(std::vector<Observable<T>>(sources));
}

// All streams at once, values in arrival order; completes when all have completed.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  auto list = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
  return Observable<T>(std::make_shared<const Detail::MergeSource<T>>(std::move(list)));
}
template <class T>
Observable<T> Merge(std::initializer_list<Observable<T>> sources) {
  return Merge(std::vector<Observable<T>>(sources));
}

// One Unit when every stream has completed (their values are dropped), then the end.
template <class T>
Observable<Unit> WhenAll(std::vector<Observable<T>> sources) {
  std::vector<Observable<Unit>> units;
  units.reserve(sources.size());
  for (const Observable<T>& source : sources) units.push_back(source.AsUnitObservable());
  return Concat({Merge(std::move(units)).Where([](Unit) { return false; }), Return(Unit{})});
}
template <class T>
Observable<Unit> WhenAll(std::initializer_list<Observable<T>> sources) {
  return WhenAll(std::vector<Observable<T>>(sources));
}

}  // namespace Engine::Rx
