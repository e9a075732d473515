// Generation-checked slots behind the renderer's handles: a destroyed entry's slot is reused
// with a new generation, so an old handle finds nothing instead of someone else's texture.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine::Render {

template <typename Id, typename Value>
class HandleTable {
 public:
  Id Insert(Value value) {
    if (!free_.empty()) {
      const std::uint32_t slot = free_.back();
      free_.pop_back();
      slots_[slot].value = std::move(value);
      return Id{slot + 1, slots_[slot].generation};
    }
    slots_.push_back(Slot{std::move(value), 1});
    return Id{static_cast<std::uint32_t>(slots_.size()), 1};
  }

  Value* Find(Id id) {
    if (id.index == 0 || id.index > slots_.size()) return nullptr;
    Slot& slot = slots_[id.index - 1];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }
  const Value* Find(Id id) const { return const_cast<HandleTable*>(this)->Find(id); }

  // The value taken out of the table (for the caller to release); none for a stale handle.
  std::optional<Value> Remove(Id id) {
    if (Find(id) == nullptr) return std::nullopt;
    Slot& slot = slots_[id.index - 1];
    std::optional<Value> removed = std::move(slot.value);
    slot.value.reset();
    ++slot.generation;
    free_.push_back(id.index - 1);
    return removed;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (Slot& slot : slots_) {
      if (slot.value) visit(*slot.value);
    }
  }

 private:
  struct Slot {
    std::optional<Value> value;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace Engine::Render
