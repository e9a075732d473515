#include "script/operand_map.h"

namespace ADV::Common {

namespace {

std::size_t HashKey(std::string_view key) {
  std::size_t h = 1469598103934665603ULL;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  // Keys like "4", "5", "6" differ in their last byte only: mix the high bits down so that
  // they spread over the table instead of filling neighbouring slots.
  h ^= h >> 31;
  h *= 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 29);
}

}  // namespace

// A slot holds the entry number + 1 in its low half and the key's hash in its high half,
// so that probing compares hashes and touches an entry only when they agree.
int OperandMap::IndexedFind(std::string_view key) const {
  CatchUpIndex();
  const std::size_t hash = HashKey(key);
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = index_.size() - 1;
  for (std::size_t b = hash & mask;; b = (b + 1) & mask) {
    const std::uint64_t slot = index_[b];
    if (slot == 0) return -1;
    const auto entry = static_cast<std::uint32_t>(slot) - 1;
    if (static_cast<std::uint32_t>(slot >> 32) == tag && At(entry).key == key) return static_cast<int>(entry);
  }
}

void OperandMap::IndexEntry(std::size_t i) const {
  const std::size_t hash = HashKey(At(i).key);
  const std::size_t mask = index_.size() - 1;
  std::size_t b = hash & mask;
  while (index_[b] != 0) b = (b + 1) & mask;
  index_[b] = (static_cast<std::uint64_t>(hash >> 32) << 32) | static_cast<std::uint32_t>(i + 1);
}

void OperandMap::CatchUpIndex() const {
  if (index_.size() < count_ * 2) {
    std::size_t size = 64;
    while (size < count_ * 4) size *= 2;  // room to grow before the next rebuild
    index_.assign(size, 0);
    indexed_ = 0;
  }
  for (; indexed_ < count_; ++indexed_) IndexEntry(indexed_);
}

std::string_view OperandMap::Own(std::string_view text) {
  if (!owned_) owned_ = std::make_shared<std::deque<std::string>>();
  return owned_->emplace_back(text);
}

void OperandMap::Set(std::string_view key, std::optional<std::string_view> value) {
  const int found = IndexOf(key);
  const std::string_view storedKey = found >= 0 ? At(static_cast<std::size_t>(found)).key : Own(key);
  SetStable(storedKey, value ? std::optional<std::string_view>(Own(*value)) : std::nullopt);
}

void OperandMap::Append(std::string_view key, std::optional<std::string_view> value) {
  if (count_ < kInline)
    inline_.entries[count_] = Entry{key, value};
  else
    spill_.push_back(Entry{key, value});
  ++count_;
}

bool OperandMap::Unset(std::string_view key) {
  const int found = IndexOf(key);
  if (found < 0) return false;
  for (std::size_t i = static_cast<std::size_t>(found); i + 1 < count_; ++i) SlotAt(i) = SlotAt(i + 1);
  --count_;
  if (count_ >= kInline) spill_.pop_back();
  index_.clear();  // entry numbers moved: the next lookup rebuilds
  indexed_ = 0;
  return true;
}

std::optional<OperandMap::Entry> OperandMap::Find(std::string_view key) const {
  const int i = IndexOf(key);
  if (i < 0) return std::nullopt;
  return At(static_cast<std::size_t>(i));
}

}  // namespace ADV::Common
