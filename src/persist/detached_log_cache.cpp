/*
 * Copies a log by lining it up with the log of the previous call and reusing each earlier copy
 * whose item has not changed. Offset finds how far the front has moved, Copy then walks both logs
 * in step, and the result becomes the basis for the next call.
 */
#include "persist/detached_log_cache.h"

#include <unordered_map>

#include "persist/save_data_copy.h"

namespace ADV::Manager {

namespace {

bool Unchanged(const LogItem& copy, const LogItem& item) {
  return copy.Text == item.Text && copy.ChoiceSelect == item.ChoiceSelect && copy.ChoiceAnswer == item.ChoiceAnswer;
}

}  // namespace

// When two items have dropped off the front, the first item is found at kept_[2], so log[i] is
// compared with kept_[2 + i]. Returning the size puts every position past the end, and all items
// are copied anew.
std::size_t DetachedLogCache::Offset(const std::vector<LogItemPtr>& log) const {
  if (log.empty() || !log.front()) return kept_.size();
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (kept_[i].original == log.front()) return i;
  }
  return kept_.size();
}

std::vector<LogItemPtr> DetachedLogCache::Copy(const std::vector<LogItemPtr>& log) {
  const std::size_t offset = Offset(log);
  // The copies made in this call, so that an item at several places has one copy.
  std::unordered_map<const LogItem*, LogItemPtr> made;
  // The previous call's items by address, made only when the two logs do not line up.
  std::unordered_map<const LogItem*, const Kept*> earlier;
  std::vector<Kept> now;
  now.reserve(log.size());
  std::vector<LogItemPtr> items;
  items.reserve(log.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    const LogItemPtr& item = log[i];
    LogItemPtr copy;
    if (item) {
      const std::size_t at = offset + i;
      const Kept* candidate = nullptr;
      if (at < kept_.size() && kept_[at].original == item) {
        candidate = &kept_[at];
      } else if (at < kept_.size()) {
        if (earlier.empty()) {
          // Filled at most once per call. The map points into kept_, so kept_ must stay as it is
          // until the loop has finished.
          for (const Kept& kept : kept_) earlier.emplace(kept.original.get(), &kept);
        }
        if (const auto found = earlier.find(item.get()); found != earlier.end()) candidate = found->second;
      }
      if (candidate && candidate->copy && Unchanged(*candidate->copy, *item)) {
        copy = candidate->copy;
      } else {
        // A changed item that appears twice finds its first new copy here, so both places share
        // one object.
        LogItemPtr& fresh = made[item.get()];
        if (!fresh) fresh = DetachedCopy(*item);
        copy = fresh;
      }
    }
    now.push_back({item, copy});
    items.push_back(copy);
  }
  kept_ = std::move(now);
  return items;
}

}  // namespace ADV::Manager
