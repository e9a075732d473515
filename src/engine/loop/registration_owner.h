// What an UpdateHandle talks to: the list or queue that holds its callback. The handle knows
// only this, so one handle type serves per-frame updates, end-of-frame updates and timers.
#pragma once

#include <cstdint>

namespace Engine {

class IRegistrationOwner {
 public:
  virtual ~IRegistrationOwner() = default;
  // Safe to call from inside any callback the owner is running; an unknown id is ignored.
  virtual void Remove(std::uint64_t id) = 0;
};

}  // namespace Engine
