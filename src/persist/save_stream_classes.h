// The class layouts met while a save file is read in one pass, and whether each is the class
// that a place of the save records wants. A class fits only when it holds the members of
// save_layouts.h in their order and of their kinds, under a name the object-graph reader
// would accept there; anything else makes the one-pass reader hand the file to that reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Manager {

// What an object of a save file stands for, by the place that refers to it.
enum class StreamRole : std::uint8_t {
  Slots, SlotPairs, SlotPair, Comparer, SaveData, Sparse, Flags, FlagPairs, FlagPair, Scenario, LogList, LogArray,
  LogItem, StringList, StringArray, Stack, FrameArray, Frame, Bgm, Sound, IntList, IntArray,
};
inline constexpr std::size_t kStreamRoleCount = static_cast<std::size_t>(StreamRole::IntArray) + 1;

class SaveStreamClasses {
 public:
  // A file declaring more classes than this is not one of ours; it is read the other way.
  static constexpr std::size_t kMaxClasses = 64;

  // The layout of a class record of object `ownerId`; false when there are too many.
  bool Declare(std::int32_t ownerId, Nrbf::ClassInfo info, std::uint32_t& index);
  // The class that the record of object `ownerId` declared.
  std::optional<std::uint32_t> DeclaredBy(std::int32_t ownerId) const;
  // Whether class `index` is what `role` reads.
  bool Fits(std::uint32_t index, StreamRole role);
  std::size_t MemberCount(std::uint32_t index) const { return classes_[index].info.memberNames.size(); }

 private:
  struct Entry {
    std::int32_t ownerId = 0;
    Nrbf::ClassInfo info;
    std::array<std::int8_t, kStreamRoleCount> verdicts{};  // 0: not asked, 1: fits, -1: does not
  };
  static bool Check(const Nrbf::ClassInfo& info, StreamRole role);

  std::vector<Entry> classes_;
};

}  // namespace ADV::Manager
