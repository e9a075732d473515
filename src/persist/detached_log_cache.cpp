#include "persist/detached_log_cache.h"

#include "persist/save_data_copy.h"

namespace ADV::Manager {

LogItemPtr DetachedLogCache::Reused(const LogItemPtr& item) const {
  const auto it = kept_.find(item.get());
  if (it == kept_.end() || it->second.original.lock() != item) return nullptr;
  const LogItem& copy = *it->second.copy;
  const bool unchanged =
      copy.Text == item->Text && copy.ChoiceSelect == item->ChoiceSelect && copy.ChoiceAnswer == item->ChoiceAnswer;
  return unchanged ? it->second.copy : nullptr;
}

std::vector<LogItemPtr> DetachedLogCache::Copy(const std::vector<LogItemPtr>& log) {
  std::unordered_map<const LogItem*, Kept> now;
  now.reserve(log.size());
  std::vector<LogItemPtr> items;
  items.reserve(log.size());
  for (const LogItemPtr& item : log) {
    if (!item) {
      items.push_back(nullptr);
      continue;
    }
    Kept& entry = now[item.get()];
    if (!entry.copy) {
      entry.copy = Reused(item);
      if (!entry.copy) entry.copy = DetachedCopy(*item);
      entry.original = item;
    }
    items.push_back(entry.copy);
  }
  kept_ = std::move(now);
  return items;
}

}  // namespace ADV::Manager
