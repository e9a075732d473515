/*
 * Walks the object graph of a save file from its root and fills the save records from it. Slots,
 * One and Global start from the root; the readers below them check an object's class, look up its
 * members by name and convert the values, and Finish packs the outcome. A false return stops the
 * read and travels up, with the first reason kept in error_. The entry and text budgets, the table
 * of known log items and the class facts are shared by the whole read, so one reader serves one
 * decoding of one graph.
 */
#include "persist/save_graph_reader.h"

#include <functional>
#include <utility>

#include "persist/save_layouts.h"

namespace ADV::Manager {
namespace {

namespace Names = SaveClassNames;
using Nrbf::ClassInfo;
using Nrbf::Object;

// A DateTime keeps its kind in the top two bits and its ticks in the lower 62, so this mask drops
// the kind: Local, which is 2 in those bits, leaves the same ticks as Unspecified, which is 0.
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

}  // namespace

// The first message wins, because the innermost reader knows the real cause and whatever its
// callers add later says less. It returns false so that a reader can report and give up in one
// statement.
bool SaveGraphReader::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

bool SaveGraphReader::Spend(std::size_t entries) {
  // Comparing before subtracting matters: the budget is unsigned, and going below zero would wrap
  // to a huge allowance. Entries spent on a slot that is later lost are not given back.
  if (entries > budget_) {
    exhausted_ = true;
    return Fail("the file's collections expand to more than 4 million entries");
  }
  budget_ -= entries;
  return true;
}

// Charged for each copy made of a string, not once per string in the file: a 1 MB string used from
// ten places costs 10 MB.
bool SaveGraphReader::SpendText(std::size_t bytes) {
  if (bytes > textBudget_) {
    exhausted_ = true;
    return Fail("the file's shared strings expand to more than " +
                std::to_string(kSharedTextAllowance >> 20) + " MB beyond its own text");
  }
  textBudget_ -= bytes;
  return true;
}

template <typename T>
Decoded<T> SaveGraphReader::Finish(std::optional<T> value) {
  Decoded<T> result;
  // error_ decides, not `value`: a caller that passes nullopt must have gone through Fail first,
  // or the result would carry neither a value nor a reason. The missing members are reported in
  // both cases, sorted and without repeats, as the set holds them.
  if (error_.empty()) {
    result.value = std::move(value);
  } else {
    result.error = error_;
  }
  result.missingMembers.assign(missing_.begin(), missing_.end());
  return result;
}

// A prefix is enough for generic classes because the type arguments follow the name in brackets,
// and they spell out libraries that may differ between files.
const Object* SaveGraphReader::ClassNamed(const Value& value, const char* name, bool prefix) {
  return Checked(value, name, prefix, [name, prefix](const ClassInfo& info) {
    return prefix ? info.name.starts_with(name) : info.name == name;
  });
}

const Object* SaveGraphReader::OurClass(const Value& value, std::uint32_t ours) {
  const SaveLayouts& layouts = SaveLayouts::Get();
  // The prototype's name lives as long as the layouts: its address keys the facts.
  const char* name = layouts.prototype.classes[ours]->name.c_str();
  return Checked(value, name, false, [&layouts, ours](const ClassInfo& info) { return layouts.IsOurs(info, ours); });
}

template <typename Match>
const Object* SaveGraphReader::Checked(const Value& value, const char* name, bool prefix, Match match) {
  if (value.kind != Value::Kind::Object) {
    Fail("expected " + std::string(name) + ", found " + (value.IsNull() ? "null" : "a plain value"));
    return nullptr;
  }
  const Object& object = graph_.objects[value.index];
  if (object.kind != Object::Kind::Class) {
    Fail("expected " + std::string(name) + ", found an array");
    return nullptr;
  }
  // This reference holds only until the next FactsOf call, which may grow facts_ and move its
  // elements.
  ClassFacts& facts = FactsOf(object);
  const std::string& actual = graph_.ClassOf(object).name;
  // Compares addresses, not text. The match therefore runs once for a run of objects of the same
  // class asked for under the same name; an equal name at another address merely runs it again.
  if (facts.checked != name || facts.checkedPrefix != prefix) {
    // The member positions are carried over because they belong to the file's class, whatever name
    // it is checked against. `next` goes back to 0.
    facts = {name, prefix, match(graph_.ClassOf(object)), std::move(facts.members)};
  }
  if (!facts.matches) {
    Fail("expected " + std::string(name) + ", found " + actual);
    return nullptr;
  }
  return &object;
}

// Finds a member's position with few text searches. For the first object of a class, each name
// asked is searched for and appended; for the second, the first name is found by the loop at entry
// 0, `next` becomes 1, and the following names then hit at `next` directly. Names are compared by
// address, so an equal literal stored elsewhere costs just one more entry.
int SaveGraphReader::MemberIndex(const Object& object, const char* name) {
  ClassFacts& facts = FactsOf(object);
  auto& members = facts.members;
  if (facts.next < members.size() && members[facts.next].first == name) return members[facts.next++].second;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].first == name) {
      facts.next = i + 1;
      return members[i].second;
    }
  }
  const int index = graph_.ClassOf(object).MemberIndex(name);
  // A negative index is kept too, so a member the class lacks is not searched for again with each
  // object.
  members.emplace_back(name, index);
  facts.next = members.size();
  return index;
}

// False when the member is not there; the caller then keeps its default.
bool SaveGraphReader::Member(const Object& object, const char* name, Value& out) {
  const ClassInfo& info = graph_.ClassOf(object);
  const int index = MemberIndex(object, name);
  if (index >= 0) {
    out = graph_.ValuesOf(object)[static_cast<std::size_t>(index)];
    return true;
  }
  // Members missing from the root are reported by their bare name, others with their class in
  // front, such as SparseArray`1._store. The root is recognised by address, which works because
  // `object` refers into graph_.objects.
  const bool root = graph_.root.kind == Value::Kind::Object && &graph_.objects[graph_.root.index] == &object;
  missing_.insert(root ? std::string(name) : std::string(OwnName(info.name)) + "." + std::string(name));
  return false;
}

bool SaveGraphReader::ReadString(const Value& value, std::string& out) {
  // A plain std::string cannot hold null, so null becomes empty here; ReadOptionalString keeps the
  // two apart.
  if (value.IsNull()) {
    out.clear();
    return true;
  }
  if (value.kind != Value::Kind::String) return Fail("expected a string");
  // Charged before the copy is made, so that going over the limit allocates nothing.
  if (!SpendText(graph_.StringOf(value).size())) return false;
  out.assign(graph_.StringOf(value));
  return true;
}

bool SaveGraphReader::ReadOptionalString(const Value& value, std::optional<std::string>& out) {
  if (value.IsNull()) {
    out.reset();
    return true;
  }
  if (value.kind != Value::Kind::String) return Fail("expected a string");
  if (!SpendText(graph_.StringOf(value).size())) return false;
  out = graph_.StringOf(value);
  return true;
}

bool SaveGraphReader::ReadInt(const Value& value, int& out) {
  // No conversion from other widths: a 16-bit or 64-bit number is an error, and `out` then keeps
  // its value.
  if (value.kind != Value::Kind::Primitive || value.primitive != Nrbf::PrimitiveType::Int32) {
    return Fail("expected a 32-bit int");
  }
  out = value.AsInt32();
  return true;
}

bool SaveGraphReader::ReadBool(const Value& value, bool& out) {
  if (value.kind != Value::Kind::Primitive || value.primitive != Nrbf::PrimitiveType::Boolean) {
    return Fail("expected a boolean");
  }
  out = value.AsBoolean();
  return true;
}

// A generic list (`_items`) or stack (`_array`): the first `_size` elements of the array, in
// array order (for a stack, bottom first).
template <typename Vector, typename Each>
bool SaveGraphReader::ReadItems(const Value& value, const char* collection, const char* itemsMember, Vector& out,
                                Each each) {
  if (value.IsNull()) return true;  // an absent collection reads as an empty one
  const Object* object = ClassNamed(value, collection, true);
  if (!object) return false;
  Value items, size;
  if (!Member(*object, itemsMember, items) || !Member(*object, "_size", size)) return Fail("a collection without its items");
  int count = 0;
  if (!ReadInt(size, count)) return false;
  // An empty collection may have no array at all; with a count above zero, a null array falls
  // through to the error below.
  if (count == 0 && items.IsNull()) return true;
  if (items.kind != Value::Kind::Object || graph_.objects[items.index].kind != Object::Kind::Array) {
    return Fail("the items of a collection are not an array");
  }
  const auto elements = graph_.ValuesOf(graph_.objects[items.index]);
  // The array may be longer than the collection, since it has spare room: a `_size` of 3 with an
  // array of 4 reads three elements and ignores the fourth. The sign is tested before the cast,
  // which would turn -1 into a huge number.
  if (count < 0 || static_cast<std::size_t>(count) > elements.size()) {
    return Fail("a collection of " + std::to_string(count) + " items in an array of " + std::to_string(elements.size()));
  }
  // The budget is checked before the reserve, so a large count fails without the memory being
  // claimed.
  if (!Spend(static_cast<std::size_t>(count))) return false;
  out.reserve(out.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The element is handed on by reference into the graph, not as a copy, because ReadLogItem
    // tells null entries apart by their address.
    if (!each(elements[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

// A generic dictionary: `KeyValuePairs` is absent from an empty one.
template <typename Each>
bool SaveGraphReader::ReadDictionary(const Value& value, Each each) {
  if (value.IsNull()) return true;
  const Object* object = ClassNamed(value, Names::kDictionary, true);
  if (!object) return false;
  // MemberIndex is used instead of Member, which would list the absent KeyValuePairs among the
  // missing members although an empty dictionary is normal.
  const int index = MemberIndex(*object, "KeyValuePairs");
  if (index < 0) return true;
  const Value pairs = graph_.ValuesOf(*object)[static_cast<std::size_t>(index)];
  if (pairs.IsNull()) return true;
  if (pairs.kind != Value::Kind::Object || graph_.objects[pairs.index].kind != Object::Kind::Array) {
    return Fail("the entries of a dictionary are not an array");
  }
  const auto entries = graph_.ValuesOf(graph_.objects[pairs.index]);
  // The whole array counts here, since a dictionary's pairs have no separate size as a list's
  // items do.
  if (!Spend(entries.size())) return false;
  for (const Value& pair : entries) {
    const Object* entry = ClassNamed(pair, "System.Collections.Generic.KeyValuePair`2", true);
    Value key, item;
    if (!entry) return false;
    if (!Member(*entry, "key", key) || !Member(*entry, "value", item)) return Fail("a dictionary entry without key or value");
    if (!each(key, item)) return false;
  }
  return true;
}

bool SaveGraphReader::ReadSparse(const Value& value, ADV::Common::SparseArray<int>& out) {
  if (value.IsNull()) return true;
  const Object* object = OurClass(value, SaveLayouts::Get().sparseArray);
  Value store;
  if (!object) return false;
  // A missing `_store` leaves the array as it was and is noted by Member, but it is no error.
  if (!Member(*object, "_store", store)) return true;
  return ReadDictionary(store, [&](const Value& key, const Value& item) {
    int index = 0, number = 0;
    if (!ReadInt(key, index) || !ReadInt(item, number)) return false;
    out.Set(index, number);
    return true;
  });
}

bool SaveGraphReader::ReadStrings(const Value& value, std::vector<std::string>& out) {
  // The string is added first and read in place. If the read fails, an empty one stays at the end,
  // which does no harm as the failure discards the record being built.
  return ReadItems(value, Names::kList, "_items", out, [&](const Value& item) { return ReadString(item, out.emplace_back()); });
}

bool SaveGraphReader::ReadInts(const Value& value, std::vector<int>& out) {
  return ReadItems(value, Names::kList, "_items", out, [&](const Value& item) { return ReadInt(item, out.emplace_back()); });
}

// Serves both sound classes, which have the same two members; `ours` says which one is expected. A
// null state keeps the caller's defaults.
bool SaveGraphReader::ReadSound(const Value& value, std::uint32_t ours, std::string& file, bool& pause) {
  if (value.IsNull()) return true;
  const Object* object = OurClass(value, ours);
  Value member;
  if (!object) return false;
  if (Member(*object, "FileName", member) && !ReadString(member, file)) return false;
  return !Member(*object, "IsPause", member) || ReadBool(member, pause);
}

bool SaveGraphReader::ReadLogItemMembers(const Object& object, LogItem& item) {
  Value v;
  // Both helpers succeed when the member is absent, leaving the field's default, and fail only
  // when it is there with the wrong kind. They share `v`, which is safe to reuse because each
  // value is consumed before the next lookup.
  const auto text = [&](const char* name, std::string& out) { return !Member(object, name, v) || ReadString(v, out); };
  const auto number = [&](const char* name, int& out) { return !Member(object, name, v) || ReadInt(v, out); };
  if (!text("CharaName", item.CharaName) || !text("Text", item.Text) || !text("ScriptFileName", item.ScriptFileName) ||
      !number("StartLineNumber", item.StartLineNumber) || !number("LineNumber", item.LineNumber)) {
    return false;
  }
  if (Member(object, "VoiceFileName", v) && !ReadStrings(v, item.VoiceFileName)) return false;
  if (Member(object, "StackFrames", v) &&
      !ReadItems(v, Names::kStack, "_array", item.StackFrames, [&](const Value& frameValue) {
        const Object* frame = OurClass(frameValue, SaveLayouts::Get().stackFrame);
        if (!frame) return false;
        StackFrame& out = item.StackFrames.emplace_back();
        Value m;
        return (!Member(*frame, "Name", m) || ReadString(m, out.Name)) &&
               (!Member(*frame, "ProgramCounter", m) || ReadInt(m, out.ProgramCounter));
      })) {
    return false;
  }
  if (Member(object, "BGMState", v) &&
      !ReadSound(v, SaveLayouts::Get().bgmState, item.BGMState.FileName, item.BGMState.IsPause)) {
    return false;
  }
  if (Member(object, "streamSEState", v) &&
      !ReadSound(v, SaveLayouts::Get().soundState, item.streamSEState.FileName, item.streamSEState.IsPause)) {
    return false;
  }
  if (!text("ChoiceSelect", item.ChoiceSelect) || !text("ChoiceAnswer", item.ChoiceAnswer)) return false;
  return !Member(object, "Choices", v) || ReadInts(v, item.Choices);
}

// A null entry reads as an empty item, the placeholder the favourite lists use. A list that
// many places share is copied to each, its items shared; so are its placeholders, one per
// element of the file, or a few bytes of nulls would make millions of items.
bool SaveGraphReader::ReadLogItem(const Value& value, LogItemPtr& out) {
  if (value.IsNull()) {
    // std::less gives a total order even for pointers into different arrays, where the built-in
    // comparison promises none.
    const std::less<const Value*> before;
    const Value* values = graph_.values.data();
    // A null that lies outside the graph's values has no index to be shared by, so it gets an item
    // of its own.
    if (before(&value, values) || !before(&value, values + graph_.values.size())) {
      out = std::make_shared<LogItem>();
      return true;
    }
    // The key is the null's position in the graph's values: a list of two nulls used from three
    // places gives two placeholders, not six.
    LogItemPtr& placeholder = placeholders_[static_cast<std::uint32_t>(&value - values)];
    if (!placeholder) placeholder = std::make_shared<LogItem>();
    out = placeholder;
    return true;
  }
  if (value.kind == Value::Kind::Object) {
    // An item found here has already passed the class check, so shared items are checked and read
    // once.
    const auto known = logItems_.find(value.index);
    if (known != logItems_.end()) {
      out = known->second;
      return true;
    }
  }
  const Object* object = OurClass(value, SaveLayouts::Get().logItem);
  if (!object) return false;
  out = std::make_shared<LogItem>();
  // Registered before its members are read, so that LoseSlot also finds and forgets an item whose
  // reading failed halfway.
  logItems_.emplace(value.index, out);
  itemOrder_.push_back(value.index);
  return ReadLogItemMembers(*object, *out);
}

bool SaveGraphReader::ReadLog(const Value& value, std::vector<LogItemPtr>& out) {
  return ReadItems(value, Names::kList, "_items", out, [&](const Value& item) { return ReadLogItem(item, out.emplace_back()); });
}

bool SaveGraphReader::ReadScenario(const Value& value, std::optional<Scenario>& out) {
  // Null leaves the optional empty, while an object with no members still gives a scenario, one
  // whose four fields are unset.
  if (value.IsNull()) return true;
  const Object* object = OurClass(value, SaveLayouts::Get().scenario);
  if (!object) return false;
  Scenario& s = out.emplace();
  Value v;
  const auto text = [&](const char* name, std::optional<std::string>& field) {
    return !Member(*object, name, v) || ReadOptionalString(v, field);
  };
  return text("Name", s.Name) && text("Title", s.Title) && text("Subtitle", s.Subtitle) && text("Route", s.Route);
}

bool SaveGraphReader::ReadSaveData(const Value& value, SaveData& out) {
  const Object* object = OurClass(value, SaveLayouts::Get().saveData);
  if (!object) return false;
  Value v;
  if (Member(*object, "SaveDateTime", v)) {
    // Both forms carry 64 bits, and the mask below is applied to either, so a bare tick count and
    // a full DateTime end up the same.
    const bool time = v.kind == Value::Kind::Primitive &&
                      (v.primitive == Nrbf::PrimitiveType::DateTime || v.primitive == Nrbf::PrimitiveType::Int64);
    if (!time) return Fail("SaveDateTime is not a date and time");
    out.SaveDateTime = static_cast<std::int64_t>(graph_.BitsOf(v) & kTickMask);
  }
  if (Member(*object, "lflg", v) && !ReadSparse(v, out.lflg)) return false;
  if (Member(*object, "lwrk", v) && !ReadSparse(v, out.lwrk)) return false;
  if (Member(*object, "Log", v) && !ReadLog(v, out.Log)) return false;
  // An absent or null Scenario is accepted; the result is false only when one is there and cannot
  // be read.
  return !Member(*object, "Scenario", v) || ReadScenario(v, out.Scenario);
}

// The items read for the lost slot are forgotten, half read as some may be: a slot that
// shares one of them reads it anew and is judged by it on its own.
bool SaveGraphReader::LoseSlot(int slot, SaveDataMap& slots, std::size_t itemsBefore,
                               std::map<int, std::string>& lost) {
  // Once a limit is reached, skipping the slot would not help, as the budgets span the whole file.
  // error_ is left set, so the read as a whole fails with it.
  if (exhausted_) return false;
  slots.erase(slot);
  // Taking the message out also clears error_. Otherwise Finish would reject the slots that were
  // read, and the next lost slot would be given this one's reason.
  lost[slot] = std::exchange(error_, {});
  // With 10 items known before the slot and 14 after it, the last four are erased, while the first
  // ten stay shared with the slots already kept.
  for (std::size_t i = itemsBefore; i < itemOrder_.size(); ++i) logItems_.erase(itemOrder_[i]);
  itemOrder_.resize(itemsBefore);
  return true;
}

// The slots are read one by one: the others are kept when one cannot be read.
Decoded<SaveDataMap> SaveGraphReader::Slots() {
  SaveDataMap slots;
  std::map<int, std::string> lost;
  // The root's class is checked separately because ReadDictionary takes null for an empty
  // dictionary, and a null root must not pass as an empty set of slots.
  bool ok = ClassNamed(graph_.root, Names::kDictionary, true) &&
            ReadDictionary(graph_.root, [&](const Value& key, const Value& item) {
              int slot = 0;
              // A bad key fails the whole read: without a slot number there is nothing to record
              // the loss under.
              if (!ReadInt(key, slot)) return false;
              const std::size_t itemsBefore = itemOrder_.size();
              // The index operator creates the slot before it is read, and LoseSlot erases it
              // again on failure. Returning true from there lets the dictionary go on with the
              // next entry.
              return ReadSaveData(item, slots[slot]) || LoseSlot(slot, slots, itemsBefore, lost);
            });
  // Nothing kept: the file is no table of ours, or a backup of it may serve better.
  if (ok && slots.empty() && !lost.empty()) {
    // A file with no slots and no losses is valid and does not come here. The map is ordered, so
    // the message quotes the lowest slot number.
    ok = Fail("no slot can be read; slot " + std::to_string(lost.begin()->first) + ": " + lost.begin()->second);
  }
  Decoded<SaveDataMap> result = Finish(ok ? std::optional(std::move(slots)) : std::nullopt);
  if (result.value) result.lostSlots = std::move(lost);
  return result;
}

Decoded<SaveData> SaveGraphReader::One() {
  SaveData data;
  // A null root fails here, since the class check wants an object.
  const bool ok = ReadSaveData(graph_.root, data);
  return Finish(ok ? std::optional(std::move(data)) : std::nullopt);
}

Decoded<GlobalDataItem> SaveGraphReader::Global() {
  GlobalDataItem global;
  const Object* object = OurClass(graph_.root, SaveLayouts::Get().globalData);
  if (!object) return Finish<GlobalDataItem>(std::nullopt);
  Value v;
  bool ok = true;
  if (ok && Member(*object, "FavoriteVoiceLists", v)) {
    // The inner lists go through ReadLog, so an item that is a favourite in two lists stays one
    // object.
    ok = ReadItems(v, Names::kList, "_items", global.FavoriteVoiceLists,
                   [&](const Value& list) { return ReadLog(list, global.FavoriteVoiceLists.emplace_back()); });
  }
  if (ok && Member(*object, "gflg", v)) ok = ReadSparse(v, global.gflg);
  if (ok && Member(*object, "gwrk", v)) ok = ReadSparse(v, global.gwrk);
  if (ok && Member(*object, "AlreadyReadDic", v)) {
    ok = ReadDictionary(v, [&](const Value& key, const Value& lines) {
      std::string script;
      // The key is read before the map is indexed with it, which && guarantees. A script whose
      // list is null still gets an entry, with no lines.
      return ReadString(key, script) && ReadInts(lines, global.AlreadyReadDic[script]);
    });
  }
  if (ok && Member(*object, "AlreadyReadSceneList", v)) ok = ReadStrings(v, global.AlreadyReadSceneList);
  if (ok && Member(*object, "AlreadySawCGList", v)) ok = ReadStrings(v, global.AlreadySawCGList);
  if (ok && Member(*object, "AlreadySawMovieList", v)) ok = ReadStrings(v, global.AlreadySawMovieList);
  if (ok && Member(*object, "AppearedCharacterList", v)) {
    ok = ReadDictionary(v, [&](const Value& key, const Value& flag) {
      int chara = 0;
      bool appeared = false;
      if (!ReadInt(key, chara) || !ReadBool(flag, appeared)) return false;
      // The entry is made only after both values have been read, and a repeated key takes the
      // later flag.
      global.AppearedCharacterList[chara] = appeared;
      return true;
    });
  }
  return Finish(ok ? std::optional(std::move(global)) : std::nullopt);
}

}  // namespace ADV::Manager
