#include "persist/save_stream_classes.h"

#include <string_view>
#include <utility>

#include "persist/save_layouts.h"

namespace ADV::Manager {
namespace {

namespace Names = SaveClassNames;
using Nrbf::BinaryType;
using Nrbf::ClassInfo;
using Nrbf::PrimitiveType;

constexpr const char* kPair = "System.Collections.Generic.KeyValuePair`2";

// How the graph reader knows the class at a place: by the start of the name of a runtime
// class, or as one of ours (SaveLayouts::IsOurs).
struct NameRule {
  const char* prefix = nullptr;  // a runtime class
  bool ours = false;
};

NameRule RuleOf(StreamRole role) {
  switch (role) {
    case StreamRole::Slots:
    case StreamRole::Flags: return {Names::kDictionary, false};
    case StreamRole::SlotPair:
    case StreamRole::FlagPair: return {kPair, false};
    case StreamRole::LogList:
    case StreamRole::StringList:
    case StreamRole::IntList: return {Names::kList, false};
    case StreamRole::Stack: return {Names::kStack, false};
    case StreamRole::Comparer: return {};  // the reader never looks at it
    default: return {nullptr, true};
  }
}

// The layouts a class at `role` may have; the second is the empty dictionary's, if any.
std::pair<ClassIndex, std::optional<ClassIndex>> LayoutsOf(StreamRole role) {
  const SaveLayouts& l = SaveLayouts::Get();
  switch (role) {
    case StreamRole::Slots: return {l.slots.full, l.slots.empty};
    case StreamRole::Flags: return {l.intInt.full, l.intInt.empty};
    case StreamRole::SlotPair: return {l.slots.pair, std::nullopt};
    case StreamRole::FlagPair: return {l.intInt.pair, std::nullopt};
    case StreamRole::Comparer: return {l.intInt.comparer, std::nullopt};
    case StreamRole::SaveData: return {l.saveData, std::nullopt};
    case StreamRole::Sparse: return {l.sparseArray, std::nullopt};
    case StreamRole::Scenario: return {l.scenario, std::nullopt};
    case StreamRole::LogList: return {l.logList.list, std::nullopt};
    case StreamRole::StringList: return {l.stringList.list, std::nullopt};
    case StreamRole::IntList: return {l.intList.list, std::nullopt};
    case StreamRole::LogItem: return {l.logItem, std::nullopt};
    case StreamRole::Stack: return {l.stack, std::nullopt};
    case StreamRole::Frame: return {l.stackFrame, std::nullopt};
    case StreamRole::Bgm: return {l.bgmState, std::nullopt};
    default: return {l.soundState, std::nullopt};
  }
}

// Members are read by position, so names and order must be ours. A primitive member is read
// bare, as its declared type says: it must be the primitive we read there. Any other member is
// a record whatever its declared type, and the record itself is checked where it is read.
bool SameMembers(const ClassInfo& info, const ClassInfo& ours) {
  if (info.memberNames != ours.memberNames || info.memberTypes.size() != ours.memberTypes.size()) return false;
  for (std::size_t i = 0; i < ours.memberTypes.size(); ++i) {
    const Nrbf::MemberType& want = ours.memberTypes[i];
    const Nrbf::MemberType& have = info.memberTypes[i];
    if (want.binaryType != BinaryType::Primitive) {
      if (have.binaryType == BinaryType::Primitive) return false;
      continue;
    }
    const bool dateAsTicks = want.primitive == PrimitiveType::DateTime && have.primitive == PrimitiveType::Int64;
    if (have.binaryType != BinaryType::Primitive || (have.primitive != want.primitive && !dateAsTicks)) return false;
  }
  return true;
}

}  // namespace

bool SaveStreamClasses::Declare(std::int32_t ownerId, ClassInfo info, std::uint32_t& index) {
  if (classes_.size() >= kMaxClasses) return false;
  index = static_cast<std::uint32_t>(classes_.size());
  classes_.push_back({ownerId, std::move(info), {}});
  return true;
}

std::optional<std::uint32_t> SaveStreamClasses::DeclaredBy(std::int32_t ownerId) const {
  for (std::size_t i = 0; i < classes_.size(); ++i) {
    if (classes_[i].ownerId == ownerId) return static_cast<std::uint32_t>(i);
  }
  return std::nullopt;
}

bool SaveStreamClasses::Fits(std::uint32_t index, StreamRole role) {
  Entry& entry = classes_[index];
  std::int8_t& verdict = entry.verdicts[static_cast<std::size_t>(role)];
  if (verdict == 0) verdict = Check(entry.info, role) ? 1 : -1;
  return verdict > 0;
}

bool SaveStreamClasses::Check(const ClassInfo& info, StreamRole role) {
  const NameRule rule = RuleOf(role);
  const SaveLayouts& layouts = SaveLayouts::Get();
  const auto [layout, emptyLayout] = LayoutsOf(role);
  if (rule.prefix != nullptr && !std::string_view(info.name).starts_with(rule.prefix)) return false;
  if (rule.ours && !layouts.IsOurs(info, layout)) return false;
  const Nrbf::Graph& prototype = layouts.prototype;
  if (SameMembers(info, *prototype.classes[layout])) return true;
  return emptyLayout && SameMembers(info, *prototype.classes[*emptyLayout]);
}

}  // namespace ADV::Manager
