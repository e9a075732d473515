/*
 * Keeps callbacks in a deque sorted by id; removal only marks an entry, and Compact erases the
 * marked ones between runs.
 */
#include "engine/loop/update_list.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {

std::uint64_t UpdateList::Add(std::function<void()> action) {
  const std::uint64_t id = nextId_++;
  entries_.push_back(Entry{id, std::move(action), false});
  ++liveCount_;
  return id;
}

void UpdateList::Remove(std::uint64_t id) {
  // Add appends rising ids, so a binary search works; an unknown or already removed id is ignored.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& entry, std::uint64_t key) { return entry.id < key; });
  if (it == entries_.end() || it->id != id || it->removed) return;
  it->removed = true;
  --liveCount_;
  hasRemoved_ = true;
  if (runDepth_ == 0) Compact();
}

void UpdateList::RunAll() {
  ++runDepth_;
  // The count is fixed up front: if the second of 3 callbacks adds a fourth, this loop still ends
  // after index 2.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (!entry.removed) entry.action();
  }
  if (--runDepth_ == 0 && hasRemoved_) Compact();
}

void UpdateList::Compact() {
  // The callbacks are destroyed only after the list is consistent again: their captures may
  // own handles whose destruction removes further entries.
  std::vector<std::function<void()>> doomed;
  for (Entry& entry : entries_) {
    if (entry.removed) doomed.push_back(std::move(entry.action));
  }
  std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
  hasRemoved_ = false;
  doomed.clear();
}

}  // namespace Engine
