// The named parameters of one script statement, in the order they were written. Keys and
// values are views: the reader's point into the script text that the record keeps alive,
// and any other text is copied into storage that all copies of the map share (texts are
// only ever added to it, so no view into it is invalidated). Building a record on the
// reader's per-line path therefore allocates nothing. A statement with very many parameters
// gets a hash index so that a pathological line stays linear to read.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ADV::Common {

class OperandMap {
 public:
  struct Entry {
    std::string_view key;
    std::optional<std::string_view> value;  // none: the key is present without a value
  };

  OperandMap() {}  // user-provided: see ScriptCommand

  // Adds or replaces, copying key and value; a replaced key keeps its original position.
  void Set(std::string_view key, std::optional<std::string_view> value);
  // The same without copying: both views must stay valid as long as the map or a copy lives.
  void SetStable(std::string_view key, std::optional<std::string_view> value) {
    if (const int i = IndexOf(key); i >= 0)
      SlotAt(static_cast<std::size_t>(i)).value = value;
    else
      AddStable(key, value);
  }
  // SetStable for a key the caller knows is not present yet.
  void AddStable(std::string_view key, std::optional<std::string_view> value) {
    if (count_ < kInline)
      inline_.entries[count_++] = Entry{key, value};
    else
      Append(key, value);
  }
  bool Unset(std::string_view key);
  std::optional<Entry> Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return IndexOf(key) >= 0; }

  // Copies `text` into the shared storage and returns a view that lives as long as the map.
  std::string_view Own(std::string_view text);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Entry& At(std::size_t i) const { return i < kInline ? inline_.entries[i] : spill_[i - kInline]; }

  class Iterator {
   public:
    Iterator(const OperandMap* map, std::size_t i) : map_(map), i_(i) {}
    const Entry& operator*() const { return map_->At(i_); }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return i_ != other.i_; }

   private:
    const OperandMap* map_;
    std::size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count_}; }

 private:
  static constexpr std::size_t kInline = 6;
  static constexpr std::size_t kIndexThreshold = 16;

  Entry& SlotAt(std::size_t i) { return i < kInline ? inline_.entries[i] : spill_[i - kInline]; }
  int IndexOf(std::string_view key) const {
    if (count_ > kIndexThreshold) return IndexedFind(key);
    for (std::size_t i = 0; i < count_; ++i) {
      const std::string_view k = At(i).key;
      if (k.size() == key.size() && (k.empty() || (k[0] == key[0] && k == key))) return static_cast<int>(i);
    }
    return -1;
  }
  int IndexedFind(std::string_view key) const;
  void CatchUpIndex() const;
  void IndexEntry(std::size_t i) const;
  void Append(std::string_view key, std::optional<std::string_view> value);

  // Left uninitialised: only the first count_ entries are ever read, and records are built
  // (and this storage with them) once per script line.
  union InlineEntries {
    InlineEntries() {}
    Entry entries[kInline];
  } inline_;
  std::vector<Entry> spill_;
  std::size_t count_ = 0;
  // Open addressing over entry numbers (0: free), kept at most half full. Built on the first
  // lookup of a big map and caught up on later ones, so that appending never waits for it.
  mutable std::vector<std::uint64_t> index_;
  mutable std::size_t indexed_ = 0;  // entries [0, indexed_) are in index_
  std::shared_ptr<std::deque<std::string>> owned_;
};

}  // namespace ADV::Common
