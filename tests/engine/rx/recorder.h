// Subscribes to a stream and writes down what it hears, as text, for comparing with a script.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/rx/observable.h"

namespace Engine::Rx::Testing {

// Listen picks one of these overloads by the stream's value type; Unit carries no data and becomes
// a fixed word.
inline std::string Text(int value) { return std::to_string(value); }
inline std::string Text(std::int64_t value) { return std::to_string(value); }
inline std::string Text(const std::string& value) { return value; }
inline std::string Text(Unit) { return "unit"; }

// Several streams can share one log, told apart by prefix. The callbacks keep a pointer to this
// object, so it must stay in place for as long as a stream may still deliver.
class Recorder {
 public:
  template <class T>
  Subscription Listen(const Observable<T>& stream, const std::string& prefix = "") {
    return stream.Subscribe([this, prefix](const T& value) { events.push_back(prefix + Text(value)); },
                            [this, prefix] { events.push_back(prefix + "done"); },
                            [this, prefix](const Error& e) { events.push_back(prefix + "error " + e.message); });
  }
  void Note(std::string text) { events.push_back(std::move(text)); }
  // Emptying the log means a comparison sees just the events since the last one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace Engine::Rx::Testing
