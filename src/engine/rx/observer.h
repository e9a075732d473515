// The receiving end of a stream. Sources keep their observers alive for as long as they may
// deliver to them; each stream delivers any number of OnNext and then at most one of OnCompleted
// or OnError.
#pragma once

#include <memory>

#include "engine/rx/error.h"
#include "engine/rx/subscription.h"

namespace Engine::Rx {

template <class T>
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void OnNext(const T& value) = 0;
  virtual void OnCompleted() = 0;
  virtual void OnError(const Error& error) = 0;
  // The observer takes nothing more. A source that delivers in a loop inside its Subscribe call
  // asks this between deliveries: an early end further down cannot cancel it before Subscribe
  // has returned its handle.
  virtual bool IsClosed() const { return false; }
};

template <class T>
using ObserverPtr = std::shared_ptr<Observer<T>>;

// What an Observable wraps. Subscribe registers the observer and returns the handle that cancels
// that registration. The source, not the caller, keeps the registration alive (callers hold the
// handle weakly), so a chain of operators lives exactly as long as something can still feed it.
// It may deliver to the observer before Subscribe returns.
template <class T>
class Source {
 public:
  virtual ~Source() = default;
  virtual Subscription Subscribe(const ObserverPtr<T>& observer) const = 0;
};

}  // namespace Engine::Rx
