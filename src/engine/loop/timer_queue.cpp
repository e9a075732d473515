#include "engine/loop/timer_queue.h"

namespace Engine {

std::uint64_t TimerQueue::Add(double dueTime, std::int64_t addedInFrame, std::function<void()> action) {
  const std::uint64_t id = nextId_++;
  timers_.emplace(id, Timer{dueTime, addedInFrame, std::move(action)});
  order_.emplace(dueTime, id);
  return id;
}

void TimerQueue::Remove(std::uint64_t id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  std::function<void()> doomed = std::move(it->second.action);
  order_.erase(Key{it->second.dueTime, id});
  timers_.erase(it);
  // `doomed` goes last: its captures may own handles of other timers.
}

void TimerQueue::RunDue(double now, std::int64_t frame) {
  auto it = order_.begin();
  while (it != order_.end() && it->first <= now) {
    const Key key = *it;
    const auto timer = timers_.find(key.second);
    if (timer->second.addedInFrame >= frame) {
      ++it;
      continue;
    }
    {
      std::function<void()> action = std::move(timer->second.action);
      order_.erase(it);
      timers_.erase(timer);
      action();
    }
    // The callback may have added or removed timers; carry on after the one just fired.
    it = order_.upper_bound(key);
  }
}

}  // namespace Engine
