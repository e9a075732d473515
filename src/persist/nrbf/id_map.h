// Ids of the strings and objects a writer has written, for the references that follow. Open
// addressing over one array: a full slot file looks up hundreds of thousands of strings, and
// a node per entry, as the standard map makes, costs more than the lookup.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ADV::Nrbf {

// The finaliser of MurmurHash3: every bit of the input reaches the low bits, which pick
// the slot.
inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

// A fast hash of short strings, eight bytes at a time; not meant to resist chosen inputs,
// which a writer of its own data does not meet.
inline std::uint64_t HashText(std::string_view text) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  if (i < text.size()) {  // the last eight bytes, or the few there are
    std::uint64_t word = 0;
    if (text.size() >= 8) {
      std::memcpy(&word, text.data() + text.size() - 8, 8);
    } else {
      for (; i < text.size(); ++i) word = (word << 8) | static_cast<std::uint8_t>(text[i]);
    }
    h ^= word;
  }
  return Mix(h);
}

inline std::uint64_t HashPointer(const void* pointer) { return Mix(reinterpret_cast<std::uintptr_t>(pointer)); }

// `Key` is a string view (of text that outlives the map) or a pointer.
template <typename Key>
class IdMap {
 public:
  explicit IdMap(std::size_t expected = 0) { Grow(expected < 8 ? 16 : Capacity(expected)); }

  // The id under `key`, adding `id` when there is none; true when it was added.
  std::pair<std::int32_t, bool> Insert(Key key, std::int32_t id) {
    if ((size_ + 1) * 2 > slots_.size()) Grow(slots_.size() * 2);
    const std::uint64_t hash = Hash(key) | 1;  // 0 marks a free slot
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.hash == 0) {
        slot = {hash, key, id};
        ++size_;
        return {id, true};
      }
      if (slot.hash == hash && slot.key == key) return {slot.id, false};
    }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    Key key{};
    std::int32_t id = 0;
  };

  static std::uint64_t Hash(Key key) {
    if constexpr (std::is_same_v<Key, std::string_view>) {
      return HashText(key);
    } else {
      return HashPointer(key);
    }
  }
  static std::size_t Capacity(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    return capacity;
  }
  void Grow(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
      if (slot.hash == 0) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].hash != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace ADV::Nrbf
