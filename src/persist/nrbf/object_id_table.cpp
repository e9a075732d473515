/*
 * Holds the paths behind the inline Insert and Find: an id goes to the array of its sign when it
 * and its target fit there, otherwise to the map.
 */
#include "persist/nrbf/object_id_table.h"

#include <algorithm>

namespace ADV::Nrbf {

bool ObjectIdTable::Dense(std::int32_t id, std::size_t& slot) const {
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (id == 0 || id == INT32_MIN) return false;
  const auto magnitude = static_cast<std::size_t>(id > 0 ? id : -id);
  slot = magnitude - 1;
  return magnitude <= denseLimit_;
}

bool ObjectIdTable::InsertElsewhere(std::int32_t id, const Value& target) {
  std::size_t slot = 0;
  if (!Dense(id, slot) || target.index >= kStringBit - 1) return others_.emplace(id, target).second;
  std::vector<Entry>& dense = id > 0 ? positive_ : negative_;
  if (slot >= dense.size()) dense.resize(std::min(std::max(slot + 1, dense.size() * 2), denseLimit_));
  Entry& entry = dense[slot];
  // The map may already hold a small id whose target index was too large for an entry, so both
  // places are checked.
  if (entry != 0 || (!others_.empty() && others_.contains(id))) return false;
  entry = EntryOf(target);
  return true;
}

std::optional<Value> ObjectIdTable::FindElsewhere(std::int32_t id) const {
  std::size_t slot = 0;
  const std::vector<Entry>& dense = id > 0 ? positive_ : negative_;
  if (Dense(id, slot) && slot < dense.size() && dense[slot] != 0) return ValueOf(dense[slot]);
  if (others_.empty()) return std::nullopt;
  const auto it = others_.find(id);
  if (it == others_.end()) return std::nullopt;
  return it->second;
}

}  // namespace ADV::Nrbf
