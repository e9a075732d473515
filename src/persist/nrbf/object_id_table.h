// The objects and strings of a file by the ids their records give them, for the references
// that follow. Writers count ids up from one (and down from minus one for values written in
// place), so ids up to the file's size are kept in two arrays; any other id goes to a map.
// The arrays never grow past the file's size, so a forged id costs no more than the file.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf {

class ObjectIdTable {
 public:
  explicit ObjectIdTable(std::size_t fileSize) : denseLimit_(fileSize) {}

  // `target` is an object or a string; false when the id is taken.
  bool Insert(std::int32_t id, const Value& target) {
    if (id <= 0 || static_cast<std::size_t>(id) > positive_.size() || positive_[id - 1] != 0 ||
        target.index >= kStringBit - 1 || !others_.empty()) {
      return InsertElsewhere(id, target);
    }
    positive_[id - 1] = EntryOf(target);
    return true;
  }

  std::optional<Value> Find(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) <= positive_.size() && positive_[id - 1] != 0) {
      return ValueOf(positive_[id - 1]);
    }
    return FindElsewhere(id);
  }

 private:
  // 0: no entry; otherwise the index plus one, with the top bit set for a string.
  using Entry = std::uint32_t;
  static constexpr Entry kStringBit = Entry{1} << 31;

  static Entry EntryOf(const Value& target) {
    return (target.index + 1) | (target.kind == Value::Kind::String ? kStringBit : 0);
  }
  static Value ValueOf(Entry entry) {
    const std::uint32_t index = (entry & ~kStringBit) - 1;
    if ((entry & kStringBit) != 0) return Value{Value::Kind::String, PrimitiveType::String, index};
    return Value::ObjectAt(index);
  }
  // Whether `id` belongs in an array, and where: `slot` of positive_ or negative_.
  bool Dense(std::int32_t id, std::size_t& slot) const;
  bool InsertElsewhere(std::int32_t id, const Value& target);
  std::optional<Value> FindElsewhere(std::int32_t id) const;

  std::size_t denseLimit_;
  std::vector<Entry> positive_;  // id n at n - 1
  std::vector<Entry> negative_;  // id -n at n - 1
  std::unordered_map<std::int32_t, Value> others_;
};

}  // namespace ADV::Nrbf
