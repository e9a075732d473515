// Turns the object graph of a save file back into the save records. It checks every object
// for the class it should be and every member for its kind; a member the file lacks is left
// at its default and named in `missing`; anything of the wrong shape makes the read fail, or,
// within one slot of a slot map, leaves that slot out.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <string>
#include <unordered_map>

#include "persist/nrbf/nrbf_graph.h"
#include "persist/save_codec.h"

namespace ADV::Manager {

class SaveGraphReader {
 public:
  // Collections shared in the file are copied per use; this bounds what a forged file that
  // shares one large list from many places can make us build.
  static constexpr std::size_t kEntryBudget = std::size_t{1} << 22;
  // A string shared in the file is copied per use too; the copies may come to the file's own
  // text and this much more. Real files share only short names (a script's, a voice's).
  static constexpr std::size_t kSharedTextAllowance = std::size_t{64} << 20;

  explicit SaveGraphReader(const Nrbf::Graph& graph)
      : graph_(graph), textBudget_(graph.text.size() + kSharedTextAllowance) {}

  Decoded<SaveDataMap> Slots();
  Decoded<SaveData> One();
  Decoded<GlobalDataItem> Global();

 private:
  using Value = Nrbf::Value;
  template <typename T>
  Decoded<T> Finish(std::optional<T> value);

  // A class of the runtime, by its name or, for a generic one, the start of it. `name` is a
  // literal: what is known of a class is kept by the address of the name asked for.
  const Nrbf::Object* ClassNamed(const Value& value, const char* name, bool prefix);
  // One of our classes (an index into SaveLayouts' prototype), as SaveLayouts::IsOurs takes it.
  const Nrbf::Object* OurClass(const Value& value, std::uint32_t ours);
  template <typename Match>
  const Nrbf::Object* Checked(const Value& value, const char* name, bool prefix, Match match);
  bool Member(const Nrbf::Object& object, const char* name, Value& out);
  int MemberIndex(const Nrbf::Object& object, const char* name);
  bool Fail(std::string message);
  // A slot that cannot be read is left out and its reason kept, unless the file is forged.
  bool LoseSlot(int slot, SaveDataMap& slots, std::size_t itemsBefore, std::map<int, std::string>& lost);
  bool Spend(std::size_t entries);
  bool SpendText(std::size_t bytes);

  bool ReadString(const Value& value, std::string& out);
  bool ReadOptionalString(const Value& value, std::optional<std::string>& out);
  bool ReadInt(const Value& value, int& out);
  bool ReadBool(const Value& value, bool& out);
  // `out` is the vector that `each` fills: it is made room in first.
  template <typename Vector, typename Each>
  bool ReadItems(const Value& value, const char* collection, const char* itemsMember, Vector& out, Each each);
  template <typename Each>
  bool ReadDictionary(const Value& value, Each each);

  bool ReadSaveData(const Value& value, SaveData& out);
  bool ReadSparse(const Value& value, ADV::Common::SparseArray<int>& out);
  bool ReadLog(const Value& value, std::vector<LogItemPtr>& out);
  bool ReadLogItem(const Value& value, LogItemPtr& out);
  bool ReadLogItemMembers(const Nrbf::Object& object, LogItem& item);
  bool ReadSound(const Value& value, std::uint32_t ours, std::string& file, bool& pause);
  bool ReadStrings(const Value& value, std::vector<std::string>& out);
  bool ReadInts(const Value& value, std::vector<int>& out);
  bool ReadScenario(const Value& value, std::optional<Scenario>& out);

  // What was found of one class of the file: whether it is the class asked for under
  // `checked`, and the positions of the members asked for, in the order asked. Objects of a
  // class are read alike, so the member asked next is looked for first at `next`.
  struct ClassFacts {
    const char* checked = nullptr;
    bool checkedPrefix = false;
    bool matches = false;
    std::vector<std::pair<const char*, int>> members;
    std::size_t next = 0;
  };
  ClassFacts& FactsOf(const Nrbf::Object& object) {
    if (object.type >= facts_.size()) facts_.resize(object.type + 1);
    return facts_[object.type];
  }

  const Nrbf::Graph& graph_;
  std::vector<ClassFacts> facts_;  // by class index, as far as classes were met
  std::string error_;
  // A limit meant for forged files was reached: nothing more of the file is read.
  bool exhausted_ = false;
  std::set<std::string> missing_;
  std::unordered_map<std::uint32_t, LogItemPtr> logItems_;  // by object, so shared stays shared
  std::vector<std::uint32_t> itemOrder_;  // the keys of logItems_ in the order read
  std::unordered_map<std::uint32_t, LogItemPtr> placeholders_;  // by null, into the graph's values
  std::size_t budget_ = kEntryBudget;
  std::size_t textBudget_;
};

}  // namespace ADV::Manager
