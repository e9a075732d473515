/*
 * Turns save records into an Nrbf::Graph from the leaves up: a helper adds the objects of its
 * children, gets back Values that stand for them, and then adds its own object holding those
 * Values. Slots, One and Global set the root last and move the graph out, so a builder serves for
 * one graph. Comparers and log items are remembered while building, which keeps a shared one a
 * single object.
 */
#include "persist/save_graph_builder.h"

namespace ADV::Manager {
namespace {

using Nrbf::Value;

// Dictionaries keep a prime number of buckets; any prime at least as large as the entry
// count is a size the runtime accepts when it rebuilds the table.
std::int32_t BucketCount(std::size_t entries) {
  auto isPrime = [](std::size_t n) {
    if (n < 2) return false;
    for (std::size_t d = 2; d * d <= n; ++d) {
      if (n % d == 0) return false;
    }
    return true;
  };
  // One or two entries give 3 buckets, and 4 entries give 5. Empty dictionaries do not come here;
  // Dictionary gives them a bucket count of 0.
  std::size_t n = entries < 3 ? 3 : entries;
  while (!isPrime(n)) ++n;
  return static_cast<std::int32_t>(n);
}

}  // namespace

SaveGraphBuilder::SaveGraphBuilder() : layouts_(SaveLayouts::Get()) {}

// `values` must follow the member order of `info`, as nothing here ties a value to a name.
// `inlineValue` marks an object that is stored within its array, as dictionary entries are.
Value SaveGraphBuilder::ClassObject(const ClassPtr& info, std::vector<Value> values, bool inlineValue) {
  Nrbf::Object object;
  object.classInfo = info;
  object.values = std::move(values);
  object.inlineValue = inlineValue;
  return graph_.AddObject(std::move(object));
}

Value SaveGraphBuilder::Array(const Nrbf::MemberType& element, std::vector<Value> values) {
  Nrbf::Object object;
  object.kind = Nrbf::Object::Kind::Array;
  object.elementType = element;
  // The length has to be read before the next line moves the values away.
  object.lengths = {static_cast<std::int32_t>(values.size())};
  object.values = std::move(values);
  return graph_.AddObject(std::move(object));
}

Value SaveGraphBuilder::List(const ListLayout& layout, std::vector<Value> items) {
  // Taken before `items` is moved. It serves twice below, as the list's size and as its version.
  const auto size = Value::Int32(static_cast<std::int32_t>(items.size()));
  const Value array = Array(layout.element, std::move(items));
  return ClassObject(layout.list, {array, size, size});
}

Value SaveGraphBuilder::Dictionary(const DictionaryLayout& layout, std::vector<std::pair<Value, Value>> pairs) {
  auto [known, added] = comparers_.try_emplace(layout.comparer.get());
  // A comparer object has no values. `known` stays good across the call, because ClassObject adds
  // to the graph and leaves comparers_ alone.
  if (added) known->second = ClassObject(layout.comparer, {});
  const Value comparer = known->second;
  const auto version = Value::Int32(static_cast<std::int32_t>(pairs.size()));
  // The class for empty dictionaries has no member for pairs, so the values stop at the bucket
  // count and no array is added.
  if (pairs.empty()) return ClassObject(layout.empty, {version, comparer, Value::Int32(0)});
  std::vector<Value> entries;
  entries.reserve(pairs.size());
  // Four pairs, for example, end up as version 4, 5 buckets and an array of four inline entries.
  for (auto& [key, value] : pairs) entries.push_back(ClassObject(layout.pair, {key, value}, true));
  const Value buckets = Value::Int32(BucketCount(pairs.size()));
  const Value array = Array(layout.pairElement, std::move(entries));
  return ClassObject(layout.full, {version, comparer, buckets, array});
}

Value SaveGraphBuilder::OptionalString(const std::optional<std::string>& text) {
  // Null for an absent text, but a real string for an empty one.
  return text ? String(*text) : Value::Null();
}

Value SaveGraphBuilder::Sparse(const ADV::Common::SparseArray<int>& array) {
  std::vector<std::pair<Value, Value>> pairs;
  pairs.reserve(array.Store().size());
  for (const auto& [index, value] : array.Store()) pairs.emplace_back(Value::Int32(index), Value::Int32(value));
  return ClassObject(layouts_.sparseArray, {Dictionary(layouts_.intInt, std::move(pairs))});
}

Value SaveGraphBuilder::StringList(const std::vector<std::string>& strings) {
  std::vector<Value> items;
  items.reserve(strings.size());
  for (const auto& text : strings) items.push_back(String(text));
  return List(layouts_.stringList, std::move(items));
}

Value SaveGraphBuilder::IntList(const std::vector<int>& ints) {
  std::vector<Value> items;
  items.reserve(ints.size());
  for (const int value : ints) items.push_back(Value::Int32(value));
  return List(layouts_.intList, std::move(items));
}

Value SaveGraphBuilder::Frames(const std::vector<StackFrame>& frames) {
  std::vector<Value> items;
  items.reserve(frames.size());
  for (const auto& frame : frames) {
    items.push_back(ClassObject(layouts_.stackFrame, {String(frame.Name), Value::Int32(frame.ProgramCounter)}));
  }
  // A stack is laid out as a list is, the array and then the size twice, but its class and element
  // type are separate fields of the layouts, so List is not used. Frames keep the order of their
  // vector.
  const auto size = Value::Int32(static_cast<std::int32_t>(frames.size()));
  const Value array = Array(layouts_.stackElement, std::move(items));
  return ClassObject(layouts_.stack, {array, size, size});
}

Value SaveGraphBuilder::LogItemObject(const LogItemPtr& item) {
  // SaveGraphReader turns this null into an empty item, so a null does not come back as a null.
  if (!item) return Value::Null();
  // Claims the entry first and fills it at the end. The parts built in between hold no log items,
  // so the unfilled Value is not read. A later save with the same pointer gets the finished
  // object.
  auto [known, added] = logItems_.try_emplace(item.get());
  if (!added) return known->second;
  const LogItem& i = *item;
  const Value bgm = ClassObject(layouts_.bgmState, {String(i.BGMState.FileName), Value::Boolean(i.BGMState.IsPause)});
  const Value se = ClassObject(layouts_.soundState,
                               {String(i.streamSEState.FileName), Value::Boolean(i.streamSEState.IsPause)});
  const Value object = ClassObject(
      layouts_.logItem,
      {String(i.CharaName), String(i.Text), String(i.ScriptFileName), Value::Int32(i.StartLineNumber),
       Value::Int32(i.LineNumber), StringList(i.VoiceFileName), Frames(i.StackFrames), bgm, se,
       String(i.ChoiceSelect), String(i.ChoiceAnswer), IntList(i.Choices)});
  logItems_[item.get()] = object;  // the map may have grown since `known` was taken
  return object;
}

Value SaveGraphBuilder::LogList(const std::vector<LogItemPtr>& log) {
  std::vector<Value> items;
  items.reserve(log.size());
  for (const auto& item : log) items.push_back(LogItemObject(item));
  return List(layouts_.logList, std::move(items));
}

Value SaveGraphBuilder::SaveDataObject(const SaveData& data, TimeKind kind) {
  constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
  // Ticks below, kind above: a kind of 2 sets bit 63 and leaves bit 62 clear. The packing must
  // match that of SaveEncoder::WriteSaveData.
  const std::uint64_t time = (static_cast<std::uint64_t>(data.SaveDateTime) & kTickMask) |
                             (static_cast<std::uint64_t>(kind) << 62);
  Value scenario = Value::Null();
  if (data.Scenario) {
    const auto& s = *data.Scenario;
    scenario = ClassObject(layouts_.scenario, {OptionalString(s.Name), OptionalString(s.Title),
                                               OptionalString(s.Subtitle), OptionalString(s.Route)});
  }
  return ClassObject(layouts_.saveData, {Value::Primitive(Nrbf::PrimitiveType::DateTime, time), Sparse(data.lflg),
                                         Sparse(data.lwrk), LogList(data.Log), scenario});
}

Nrbf::Graph SaveGraphBuilder::Slots(const SaveDataMap& slots) && {
  // About ten objects and ten strings per log item: growing the graph costs more than this.
  std::size_t items = 0;
  for (const auto& [slot, data] : slots) items += data.Log.size();
  // An item gives nine objects plus one per stack frame, and seven strings plus its voice files
  // and frame names. For 200 items in two slots this reserves 2032 objects and 2008 strings.
  graph_.objects.reserve(items * 10 + slots.size() * 12 + 8);
  graph_.strings.reserve(items * 10 + slots.size() * 4);
  std::vector<std::pair<Value, Value>> pairs;
  pairs.reserve(slots.size());
  for (const auto& [slot, data] : slots) pairs.emplace_back(Value::Int32(slot), SaveDataObject(data, TimeKind::Local));
  graph_.root = Dictionary(layouts_.slots, std::move(pairs));  // the writer puts the root first
  return std::move(graph_);
}

Nrbf::Graph SaveGraphBuilder::One(const SaveData& data, TimeKind kind) && {
  graph_.root = SaveDataObject(data, kind);
  return std::move(graph_);
}

Nrbf::Graph SaveGraphBuilder::Global(const GlobalDataItem& global) && {
  std::vector<Value> lists;
  for (const auto& list : global.FavoriteVoiceLists) lists.push_back(LogList(list));
  std::vector<std::pair<Value, Value>> read;
  for (const auto& [script, lines] : global.AlreadyReadDic) read.emplace_back(String(script), IntList(lines));
  std::vector<std::pair<Value, Value>> appeared;
  for (const auto& [chara, flag] : global.AppearedCharacterList) appeared.emplace_back(Value::Int32(chara), Value::Boolean(flag));
  // The values stand in the same order as in SaveEncoder::WriteGlobal; a change to one needs the
  // same change in the other and in the layout.
  graph_.root = ClassObject(layouts_.globalData,
                            {List(layouts_.logListList, std::move(lists)), Sparse(global.gflg), Sparse(global.gwrk),
                             Dictionary(layouts_.stringIntList, std::move(read)),
                             StringList(global.AlreadyReadSceneList), StringList(global.AlreadySawCGList),
                             StringList(global.AlreadySawMovieList), Dictionary(layouts_.intBool, std::move(appeared))});
  return std::move(graph_);
}

}  // namespace ADV::Manager
