// One-shot callbacks due at a game time. A timer never fires in the frame in which it was added,
// however short its delay, so "after 0 seconds" means "next frame" and a frame's work cannot feed
// itself forever. Due timers fire earliest first, ties in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "engine/loop/registration_owner.h"

namespace Engine {

class TimerQueue final : public IRegistrationOwner {
 public:
  std::uint64_t Add(double dueTime, std::int64_t addedInFrame, std::function<void()> action);
  void Remove(std::uint64_t id) override;
  // Fires the timers due at `now` that were added before `frame`.
  void RunDue(double now, std::int64_t frame);
  std::size_t Count() const { return timers_.size(); }

 private:
  struct Timer {
    double dueTime;
    std::int64_t addedInFrame;
    std::function<void()> action;
  };
  using Key = std::pair<double, std::uint64_t>;  // due time, id

  std::map<std::uint64_t, Timer> timers_;
  std::set<Key> order_;
  std::uint64_t nextId_ = 1;
};

}  // namespace Engine
