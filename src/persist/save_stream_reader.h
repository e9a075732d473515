// Reads a slot file or an instant save straight into the save records in one pass over its
// bytes, with no object graph in between, for files in the form that our writer and the .NET
// formatter give: objects breadth first, each after the reference that first names it, ids
// counting up, class layouts as save_layouts.h has them. On any other form or any fault it
// gives up, and the caller reads the file through the object graph, which stays the judge of
// what a file means and of what is wrong with it; what this reader gives, that one gives too.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "persist/nrbf/byte_cursor.h"
#include "persist/nrbf/layout_reader.h"
#include "persist/ring_queue.h"
#include "persist/save_codec.h"
#include "persist/save_stream_classes.h"

namespace ADV::Manager {

class SaveStreamReader {
 public:
  using BytesView = std::span<const std::uint8_t>;

  // None: the file must be read through the object graph.
  static std::optional<SaveDataMap> Slots(BytesView bytes);
  static std::optional<SaveData> One(BytesView bytes);

 private:
  // An object named by a reference and not read yet; `count` is the items a list's array
  // holds for it (at most the entry budget, so 24 bits are enough).
  struct Pending {
    std::int32_t id = 0;
    std::uint32_t roleAndCount = 0;
    void* target = nullptr;
  };
  static constexpr std::uint32_t kCountBits = 24;

  explicit SaveStreamReader(BytesView bytes);
  bool Run(StreamRole rootRole, void* root);
  bool Header(std::int32_t& rootId);
  bool Top(std::uint8_t type, const Pending& pending);
  bool TopClass(std::uint8_t type, StreamRole role, std::int32_t id, void* target);
  bool TopArray(std::uint8_t type, StreamRole role, std::int32_t id, std::uint32_t count, void* target);

  // Record framing: the type after any library records; counting against the limits.
  bool NextType(std::uint8_t& type);
  bool ClassStart(std::uint8_t type, StreamRole role, bool inlined, std::int32_t expectedId, std::uint32_t& cls);
  bool ArrayStart(std::uint8_t type, std::int32_t expectedId, std::int32_t& length, bool& bare,
                  Nrbf::PrimitiveType& primitive);
  bool NullRun(std::uint8_t type, std::uint32_t& nulls);
  bool Fresh(std::int32_t id);
  bool InlineId(std::int32_t id);
  bool CountObject();
  bool CountValues(std::size_t count);
  bool Spend(std::size_t entries);

  // Members, in the order of their layout.
  bool Int(int& out);
  bool Bool(bool& out);
  bool Text(std::string& out);
  bool OptionalText(std::optional<std::string>& out);
  bool StringRecord(std::string_view& out);
  // A string met before, whose copy is paid from `sharedText_`.
  bool KnownString(std::int32_t id, std::string_view& out);
  // A reference to an object read later; `pushed`: whether one was queued (not a null).
  bool Link(StreamRole role, void* target, bool* pushed = nullptr);
  bool ComparerLink();
  bool LogItemLink(std::int32_t id, LogItemPtr& out);
  void Push(std::int32_t id, StreamRole role, void* target);

  bool ReadSaveData(SaveData& data);
  bool ReadLogItem(LogItem& item);
  bool ReadDictionary(std::uint32_t cls, StreamRole pairsRole, void* target);
  bool ReadList(StreamRole arrayRole, void* target);
  bool ReadSound(std::string& file, bool& pause);

  // Arrays: `count` of `length` elements are the collection's; the rest must be null.
  bool ReadInts(std::int32_t length, std::uint32_t count, std::vector<int>& out);
  bool ReadLogArray(std::int32_t length, std::uint32_t count, std::vector<LogItemPtr>& out);
  bool ReadStringArray(std::int32_t length, std::uint32_t count, std::vector<std::string>& out);
  bool ReadFrameArray(std::int32_t length, std::uint32_t count, std::vector<StackFrame>& out);
  bool ReadPairs(StreamRole role, std::int32_t length, void* target);
  bool ReadPair(std::uint8_t type, StreamRole role, void* target);
  template <typename Each>
  bool Elements(std::int32_t length, std::uint32_t count, Each each);

  // What an id stands for when it is referred to again: the kind in the top two bits.
  enum Known : std::uint32_t { kUnknown = 0, kKnownString = 1, kKnownLogItem = 2, kKnownComparer = 3 };
  static constexpr std::uint32_t kKindShift = 30;

  std::size_t size_;
  Nrbf::ByteCursor in_;
  Nrbf::LayoutReader layouts_;
  SaveStreamClasses classes_;
  RingQueue<Pending> queue_;
  // The class met last at each place: objects of one place are almost always of one class.
  std::array<std::pair<std::int32_t, std::uint32_t>, kStreamRoleCount> lastClass_{};
  std::vector<std::uint32_t> ids_;  // by positive id, up to the highest seen
  std::int32_t maxId_ = 0;
  std::int32_t minInlineId_ = 0;
  std::vector<std::string_view> strings_;
  std::vector<const LogItemPtr*> items_;  // where each log item was first put
  std::size_t objects_ = 0;
  std::size_t values_ = 0;
  std::size_t runNulls_ = 0;  // nulls that runs of them stood for
  std::size_t budget_;
  // What copies of strings met before may come to, as the graph reader allows them beyond the
  // file's own text: so a file read here is never one the graph reader refuses.
  std::size_t sharedText_;
};

}  // namespace ADV::Manager
