// Turns the save records into the object graph of their file: the classes, members and
// collection forms of save_layouts.h, one object at a time. A log item shared between saves
// becomes one object. Written by the object-graph writer, the graph is what the save encoder,
// which builds no graph, must write byte for byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persist/nrbf/nrbf_graph.h"
#include "persist/save_codec.h"
#include "persist/save_encoder.h"
#include "persist/save_layouts.h"

namespace ADV::Manager::Testing {

class SaveGraphBuilder {
 public:
  SaveGraphBuilder();

  using TimeKind = SaveEncoder::TimeKind;

  Nrbf::Graph Slots(const SaveDataMap& slots) &&;
  Nrbf::Graph One(const SaveData& data, TimeKind kind) &&;
  Nrbf::Graph Global(const GlobalDataItem& global) &&;

 private:
  using Pairs = std::vector<std::pair<Nrbf::Value, Nrbf::Value>>;

  Nrbf::Value ClassObject(ClassIndex info, std::initializer_list<Nrbf::Value> values, bool inlineValue = false) {
    return graph_.AddClassObject(info, values, inlineValue);
  }
  // Arrays are made first and filled as their elements are made.
  Nrbf::Value Array(TypeIndex element, std::size_t length);
  void SetElement(Nrbf::Value array, std::size_t index, Nrbf::Value element);
  Nrbf::Value List(const ListLayout& layout, Nrbf::Value array);
  Nrbf::Value Dictionary(const DictionaryLayout& layout, const Pairs& pairs);
  Nrbf::Value String(const std::string& text) { return graph_.AddString(text); }
  Nrbf::Value OptionalString(const std::optional<std::string>& text);

  Nrbf::Value SaveDataObject(const SaveData& data, TimeKind kind);
  Nrbf::Value Sparse(const ADV::Common::SparseArray<int>& array);
  Nrbf::Value LogList(const std::vector<LogItemPtr>& log);
  Nrbf::Value LogItemObject(const LogItemPtr& item);
  Nrbf::Value Frames(const std::vector<StackFrame>& frames);
  Nrbf::Value StringList(const std::vector<std::string>& strings);
  Nrbf::Value IntList(const std::vector<int>& ints);

  const SaveLayouts& layouts_;
  Nrbf::Graph graph_;
  std::unordered_map<const LogItem*, Nrbf::Value> logItems_;
  std::vector<Nrbf::Value> comparers_;  // by comparer class: one per key type
};

}  // namespace ADV::Manager::Testing
