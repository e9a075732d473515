// A stream that its owner feeds by hand (taps, "the movie has ended", a host's per-frame ticks).
// All current observers get each value in subscription order. Observers may subscribe or cancel
// while a value is being delivered: a new observer first hears the next value, a cancelled one
// hears nothing more. After the end, new observers hear the end at once. The streams made by
// AsObservable do not keep the subject alive: once it is destroyed they never deliver. During a
// teardown a subject delivers nothing, and at its end lets go of its observers unheard.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/teardown.h"

namespace Engine::Rx {

template <class T>
class Subject {
 public:
  Subject() : state_(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  // An observer may destroy the subject while it delivers; the state then lives on until the
  // delivery is over. (Holding it in OnNext instead would cost two atomic operations a value.)
  ~Subject() {
    if (state_->IsDelivering()) state_->KeepAliveUntilDelivered(std::move(state_));
  }

  void OnNext(const T& value) { state_->Next(value); }
  void OnCompleted() { state_->End(std::nullopt); }
  void OnError(const Error& error) { state_->End(error); }
  Observable<T> AsObservable() const { return Observable<T>(std::make_shared<const SubjectSource>(state_)); }
  bool HasObservers() const { return state_->liveCount > 0; }

 private:
  class State;

  class Registration final : public Disposable {
   public:
    Registration(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}

   private:
    void OnDispose() override {
      if (const std::shared_ptr<State> state = state_.lock()) state->Remove(id_);
    }
    std::weak_ptr<State> state_;
    std::uint64_t id_;
  };

  struct Entry {
    std::uint64_t id;
    ObserverPtr<T> observer;
    std::shared_ptr<Registration> registration;  // owned here; subscribers hold it weakly
    bool removed;
  };

  class State : public std::enable_shared_from_this<State> {
   public:
    Subscription Add(const ObserverPtr<T>& observer);
    void Remove(std::uint64_t id);
    void Next(const T& value);
    void End(std::optional<Error> error);
    bool IsDelivering() const { return deliveryDepth_ > 0; }
    void KeepAliveUntilDelivered(std::shared_ptr<State> self) { keepAlive_ = std::move(self); }

    std::size_t liveCount = 0;

   private:
    void Compact();
    void DeliveryDone();

    std::vector<Entry> entries_;  // ascending ids
    std::uint64_t nextId_ = 1;
    int deliveryDepth_ = 0;
    bool hasRemoved_ = false;
    bool ended_ = false;
    std::optional<Error> error_;
    std::vector<Entry> retired_;        // ended, to be destroyed once no delivery runs
    std::shared_ptr<State> keepAlive_;  // set when the subject was destroyed during a delivery
  };

  class SubjectSource final : public Source<T> {
   public:
    explicit SubjectSource(std::weak_ptr<State> state) : state_(std::move(state)) {}
    Subscription Subscribe(const ObserverPtr<T>& observer) const override {
      const std::shared_ptr<State> state = state_.lock();
      return state ? state->Add(observer) : Subscription();
    }

   private:
    std::weak_ptr<State> state_;
  };

  std::shared_ptr<State> state_;
};

template <class T>
Subscription Subject<T>::State::Add(const ObserverPtr<T>& observer) {
  if (ended_) {
    if (error_) {
      observer->OnError(*error_);
    } else {
      observer->OnCompleted();
    }
    return {};
  }
  const std::uint64_t id = nextId_++;
  auto registration = std::make_shared<Registration>(this->weak_from_this(), id);
  entries_.push_back(Entry{id, observer, registration, false});
  ++liveCount;
  return Subscription(std::move(registration));
}

template <class T>
void Subject<T>::State::Remove(std::uint64_t id) {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& entry, std::uint64_t key) { return entry.id < key; });
  if (it == entries_.end() || it->id != id || it->removed) return;
  it->removed = true;
  --liveCount;
  hasRemoved_ = true;
  if (deliveryDepth_ == 0) Compact();
}

template <class T>
void Subject<T>::State::Next(const T& value) {
  if (ended_ || Teardown::InProgress()) return;
  ++deliveryDepth_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size() && !ended_; ++i) {
    // Removed entries stay in place until no delivery runs, so the observer outlives its call
    // even when the vector grows under it.
    if (entries_[i].removed) continue;
    Observer<T>* observer = entries_[i].observer.get();
    observer->OnNext(value);
  }
  DeliveryDone();
}

template <class T>
void Subject<T>::State::DeliveryDone() {
  if (--deliveryDepth_ > 0) return;
  if (hasRemoved_) Compact();
  // `self` is destroyed last: the retired observers may still reach this state as they go.
  // When it was the last owner, nothing touches this object after this call.
  const std::shared_ptr<State> self = std::move(keepAlive_);
  const std::vector<Entry> retired = std::exchange(retired_, {});
}

template <class T>
void Subject<T>::State::End(std::optional<Error> error) {
  if (ended_) return;
  ended_ = true;
  error_ = std::move(error);
  std::vector<Entry> ending = std::exchange(entries_, {});
  liveCount = 0;
  ++deliveryDepth_;
  for (Entry& entry : ending) {
    if (entry.removed || Teardown::InProgress()) continue;
    if (error_) {
      entry.observer->OnError(*error_);
    } else {
      entry.observer->OnCompleted();
    }
  }
  // The end may have come from inside a delivery to one of these observers, which is still
  // running: they go only once no delivery is in progress.
  std::move(ending.begin(), ending.end(), std::back_inserter(retired_));
  DeliveryDone();
}

template <class T>
void Subject<T>::State::Compact() {
  // Observers are destroyed after the list is consistent: their destructors may cancel others.
  std::vector<Entry> doomed;
  for (Entry& entry : entries_) {
    if (entry.removed) doomed.push_back(std::move(entry));
  }
  std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
  hasRemoved_ = false;
}

}  // namespace Engine::Rx
