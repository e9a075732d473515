// Callbacks run in registration order, once per run. Registering or removing while a run is in
// progress is safe: a new callback first runs in the next run, a removed one is not called again,
// and nothing is destroyed until no run is in progress (a callback may remove itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/loop/registration_owner.h"

namespace Engine {

class UpdateList final : public IRegistrationOwner {
 public:
  std::uint64_t Add(std::function<void()> action);
  void Remove(std::uint64_t id) override;
  void RunAll();
  std::size_t Count() const { return liveCount_; }

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void()> action;
    bool removed;
  };

  void Compact();

  // A deque keeps the running callback in place when another one is appended during its call.
  std::deque<Entry> entries_;  // ascending ids
  std::uint64_t nextId_ = 1;
  std::size_t liveCount_ = 0;
  int runDepth_ = 0;
  bool hasRemoved_ = false;
};

}  // namespace Engine
