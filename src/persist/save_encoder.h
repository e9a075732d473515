// Writes the save records straight into the bytes of their file: the records, ids and order
// that the object-graph writer gives the graph of the classes of save_layouts.h, without
// building that graph, which for a full slot file holds hundreds of thousands of objects.
// Objects are written breadth first, in the order of their first reference, as that writer
// does; a log item shared between saves is one object.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/bytes.h"
#include "persist/nrbf/id_map.h"
#include "persist/nrbf/record_writer.h"
#include "persist/save_codec.h"
#include "persist/save_layouts.h"

namespace ADV::Manager {

class SaveEncoder {
 public:
  // The kind of time written with a save's date: the slots keep local time, the instant
  // save's copy keeps only the tick count.
  enum class TimeKind : std::uint64_t { Unspecified = 0, Local = 2 };

  static Engine::Bytes Slots(const SaveDataMap& slots);
  static Engine::Bytes One(const SaveData& data, TimeKind kind);
  static Engine::Bytes Global(const GlobalDataItem& global);

  // The bucket count a dictionary of that many entries is written with: a prime, as the
  // runtime keeps them; any prime at least as large as the entry count is one it accepts.
  static std::int32_t BucketCount(std::size_t entries);

 private:
  // What an object of the file is made from; `data` points to it.
  enum class Entity : std::uint8_t {
    Slots, SlotPairs, Comparer, SaveData, Sparse, Flags, FlagPairs, Scenario, LogList, LogArray, LogItem,
    StringList, StringArray, Stack, FrameArray, Frame, Bgm, Sound, IntList, IntArray,
    Global, ListList, ListArray, Read, ReadPairs, Appeared, AppearedPairs,
  };
  struct Pending {
    Entity entity;
    std::int32_t id;
    const void* data;
  };

  SaveEncoder(TimeKind kind, std::size_t expectedBytes);
  Engine::Bytes Run(Entity root, const void* data) &&;

  void Reference(Entity entity, const void* data);
  void Comparer(const DictionaryLayout& layout);
  void LogItemReference(const LogItemPtr& item);
  void Write(const Pending& pending);
  void WriteSaveData(const SaveData& data, std::int32_t id);
  void WriteLogItem(const LogItem& item, std::int32_t id);
  void WriteLogArray(const std::vector<LogItemPtr>& log, std::int32_t id);
  void WriteScenario(const Scenario& scenario, std::int32_t id);
  void WriteGlobal(const GlobalDataItem& global, std::int32_t id);
  void WriteSparse(const ADV::Common::SparseArray<int>& flags, std::int32_t id);
  void WriteFrame(const StackFrame& frame, std::int32_t id);
  void WriteSound(ClassIndex layout, const std::string& file, bool pause, std::int32_t id);
  void WritePairs(Entity entity, const void* data, std::int32_t id);
  template <typename Item, typename Each>
  void Elements(TypeIndex element, const std::vector<Item>& items, std::int32_t id, Each each);
  void List(const ListLayout& layout, Entity items, const void* data, std::size_t size, std::int32_t id);
  // The start of a record, after the libraries it names.
  void Class(ClassIndex layout, std::int32_t id);
  void Array(TypeIndex element, std::size_t length, std::int32_t id);
  template <typename Map>
  void Dictionary(const DictionaryLayout& layout, const Map& map, Entity pairs, std::int32_t id);
  template <typename Map, typename Pair>
  void Pairs(const DictionaryLayout& layout, const Map& map, std::int32_t id, Pair pair);

  const SaveLayouts& layouts_;
  const Nrbf::Graph& prototype_;  // the layouts' classes and element types
  TimeKind timeKind_;
  Nrbf::RecordWriter out_;
  std::vector<Pending> queue_;  // written from `next_`; the front is dropped as it grows
  std::size_t next_ = 0;
  Nrbf::IdMap<const LogItem*> logItemIds_;
  std::unordered_map<ClassIndex, std::int32_t> comparerIds_;  // one comparer per key type
};

}  // namespace ADV::Manager
