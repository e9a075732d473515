/*
 * Builds the object graph of the save records from the bottom up, adding objects, arrays and
 * strings to one graph that starts from the prototype of the save layouts. Slots, One and Global
 * each build a different root and then move the graph out, so a builder serves for a single call.
 * Below them, the helpers turn records into class objects and collections into their list, stack
 * or dictionary forms. Log items and dictionary comparers are remembered for the life of the
 * builder, so a repeated one is referred to instead of being made again.
 */
#include "save_graph_builder.h"

namespace ADV::Manager::Testing {

using Nrbf::Value;

// The graph begins as a copy of the prototype, so the class indices in the layouts are valid in
// it. There is one comparer place per class, null until first needed; graph_ must be declared
// before comparers_, whose size comes from it.
SaveGraphBuilder::SaveGraphBuilder()
    : layouts_(SaveLayouts::Get()), graph_(layouts_.prototype), comparers_(graph_.classes.size()) {}

Value SaveGraphBuilder::Array(TypeIndex element, std::size_t length) {
  return graph_.AddArray(element, static_cast<std::int32_t>(length));
}

void SaveGraphBuilder::SetElement(Value array, std::size_t index, Value element) {
  // The place is looked up anew on each call. The element has been made by then, and making it may
  // have grown and moved the pool that holds the array.
  graph_.ValuesOf(graph_.objects[array.index])[index] = element;
}

Value SaveGraphBuilder::List(const ListLayout& layout, Value array) {
  // The count comes from the array itself, so the two cannot disagree. It fills both members that
  // follow the array.
  const auto size = Value::Int32(static_cast<std::int32_t>(graph_.objects[array.index].count));
  return ClassObject(layout.list, {array, size, size});
}

Value SaveGraphBuilder::Dictionary(const DictionaryLayout& layout, const Pairs& pairs) {
  // A reference into the table, so the comparer made here is found by the next dictionary with the
  // same comparer class.
  Value& comparer = comparers_[layout.comparer];
  if (comparer.IsNull()) comparer = ClassObject(layout.comparer, {});
  const auto version = Value::Int32(static_cast<std::int32_t>(pairs.size()));
  // An empty dictionary uses another class layout, with a bucket count of 0 and no member for the
  // pair array.
  if (pairs.empty()) return ClassObject(layout.empty, {version, comparer, Value::Int32(0)});
  const Value array = Array(layout.pairElement, pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // The last argument makes the pairs inline values of the array, unlike the other class objects
    // here.
    SetElement(array, i, ClassObject(layout.pair, {pairs[i].first, pairs[i].second}, true));
  }
  return ClassObject(layout.full, {version, comparer, Value::Int32(SaveEncoder::BucketCount(pairs.size())), array});
}

Value SaveGraphBuilder::OptionalString(const std::optional<std::string>& text) {
  return text ? String(*text) : Value::Null();
}

Value SaveGraphBuilder::Sparse(const ADV::Common::SparseArray<int>& array) {
  Pairs pairs;
  pairs.reserve(array.Store().size());
  // Pairs follow the order of the store, and that order decides the order in the file.
  for (const auto& [index, value] : array.Store()) pairs.emplace_back(Value::Int32(index), Value::Int32(value));
  return ClassObject(layouts_.sparseArray, {Dictionary(layouts_.intInt, pairs)});
}

Value SaveGraphBuilder::StringList(const std::vector<std::string>& strings) {
  const Value array = Array(layouts_.stringList.element, strings.size());
  // String makes the element before SetElement looks up its place in the array.
  for (std::size_t i = 0; i < strings.size(); ++i) SetElement(array, i, String(strings[i]));
  return List(layouts_.stringList, array);
}

Value SaveGraphBuilder::IntList(const std::vector<int>& ints) {
  const Value array = Array(layouts_.intList.element, ints.size());
  for (std::size_t i = 0; i < ints.size(); ++i) SetElement(array, i, Value::Int32(ints[i]));
  return List(layouts_.intList, array);
}

Value SaveGraphBuilder::Frames(const std::vector<StackFrame>& frames) {
  const Value array = Array(layouts_.stackElement, frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SetElement(array, i,
               ClassObject(layouts_.stackFrame, {String(frames[i].Name), Value::Int32(frames[i].ProgramCounter)}));
  }
  // The stack has its own layout instead of a ListLayout, so it cannot go through List, though its
  // members are filled the same way.
  const auto size = Value::Int32(static_cast<std::int32_t>(frames.size()));
  return ClassObject(layouts_.stack, {array, size, size});
}

Value SaveGraphBuilder::LogItemObject(const LogItemPtr& item) {
  if (!item) return Value::Null();
  // Looked up by address, not by content: two equal but separate items stay two objects, while one
  // item held by two slots becomes one.
  const auto known = logItems_.find(item.get());
  if (known != logItems_.end()) return known->second;
  const LogItem& i = *item;
  const Value bgm = ClassObject(layouts_.bgmState, {String(i.BGMState.FileName), Value::Boolean(i.BGMState.IsPause)});
  const Value se = ClassObject(layouts_.soundState,
                               {String(i.streamSEState.FileName), Value::Boolean(i.streamSEState.IsPause)});
  // The values must stand in the member order of the layout. A braced list is evaluated from left
  // to right, so the strings and objects are also added to the graph in that order.
  const Value object = ClassObject(
      layouts_.logItem,
      {String(i.CharaName), String(i.Text), String(i.ScriptFileName), Value::Int32(i.StartLineNumber),
       Value::Int32(i.LineNumber), StringList(i.VoiceFileName), Frames(i.StackFrames), bgm, se,
       String(i.ChoiceSelect), String(i.ChoiceAnswer), IntList(i.Choices)});
  logItems_.emplace(item.get(), object);
  return object;
}

Value SaveGraphBuilder::LogList(const std::vector<LogItemPtr>& log) {
  const Value array = Array(layouts_.logList.element, log.size());
  for (std::size_t i = 0; i < log.size(); ++i) SetElement(array, i, LogItemObject(log[i]));
  return List(layouts_.logList, array);
}

// The time is packed with the ticks in the low 62 bits and the kind in the top two. A tick count
// of 5 with kind number 1 gives 0x4000000000000005. The mask matters for a value such as -1, whose
// top bits would otherwise overwrite the kind.
Value SaveGraphBuilder::SaveDataObject(const SaveData& data, TimeKind kind) {
  constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
  const std::uint64_t time = (static_cast<std::uint64_t>(data.SaveDateTime) & kTickMask) |
                             (static_cast<std::uint64_t>(kind) << 62);
  // A save without a scenario stores null, while a scenario lacking only its title is an object
  // with one null member.
  Value scenario = Value::Null();
  if (data.Scenario) {
    const auto& s = *data.Scenario;
    scenario = ClassObject(layouts_.scenario, {OptionalString(s.Name), OptionalString(s.Title),
                                               OptionalString(s.Subtitle), OptionalString(s.Route)});
  }
  return ClassObject(layouts_.saveData, {graph_.AddPrimitive(Nrbf::PrimitiveType::DateTime, time), Sparse(data.lflg),
                                         Sparse(data.lwrk), LogList(data.Log), scenario});
}

Nrbf::Graph SaveGraphBuilder::Slots(const SaveDataMap& slots) && {
  // Each log item makes about eleven objects, thirty-six values and ten strings; growing the
  // pools as they fill would copy them again and again.
  std::size_t items = 0;
  for (const auto& [slot, data] : slots) items += data.Log.size();
  // For 100 items in 2 slots this reserves 1100 + 24 + 8 = 1132 objects. These are estimates that
  // only save copying; a log with more strings or choices still fits, because the pools can grow.
  graph_.objects.reserve(items * 11 + slots.size() * 12 + 8);
  graph_.values.reserve(items * 36 + slots.size() * 40 + 16);
  graph_.strings.reserve(items * 10 + slots.size() * 4);
  graph_.text.reserve(items * 96);
  logItems_.reserve(items);
  Pairs pairs;
  pairs.reserve(slots.size());
  for (const auto& [slot, data] : slots) pairs.emplace_back(Value::Int32(slot), SaveDataObject(data, TimeKind::Local));
  graph_.root = Dictionary(layouts_.slots, pairs);  // the writer puts the root first
  // The graph is moved out, which is why the call is allowed only on a builder that is being given
  // up.
  return std::move(graph_);
}

Nrbf::Graph SaveGraphBuilder::One(const SaveData& data, TimeKind kind) && {
  graph_.root = SaveDataObject(data, kind);
  return std::move(graph_);
}

Nrbf::Graph SaveGraphBuilder::Global(const GlobalDataItem& global) && {
  // The outer array is made at its full length first, then each inner list is built and put in its
  // place. An item that appears in two lists is still one object.
  const Value lists = Array(layouts_.logListList.element, global.FavoriteVoiceLists.size());
  for (std::size_t i = 0; i < global.FavoriteVoiceLists.size(); ++i) {
    SetElement(lists, i, LogList(global.FavoriteVoiceLists[i]));
  }
  Pairs read;
  // Keys are strings here and integers in the character table below, so the two dictionaries use
  // different layouts.
  for (const auto& [script, lines] : global.AlreadyReadDic) read.emplace_back(String(script), IntList(lines));
  Pairs appeared;
  for (const auto& [chara, flag] : global.AppearedCharacterList) appeared.emplace_back(Value::Int32(chara), Value::Boolean(flag));
  graph_.root = ClassObject(layouts_.globalData,
                            {List(layouts_.logListList, lists), Sparse(global.gflg), Sparse(global.gwrk),
                             Dictionary(layouts_.stringIntList, read), StringList(global.AlreadyReadSceneList),
                             StringList(global.AlreadySawCGList), StringList(global.AlreadySawMovieList),
                             Dictionary(layouts_.intBool, appeared)});
  return std::move(graph_);
}

}  // namespace ADV::Manager::Testing
