/*
 * Decodes a binary save stream into save records by pairing two orders: the records as they stand
 * in the bytes, and a first-in first-out queue of the objects that references have named. Reading
 * a member or array element that refers to an object queues its id, its role and the address it
 * must fill, and the next record at the top level has to be that object. All helpers share one
 * forward-only cursor, so the order of the calls is the file's layout. Each returns false at the
 * first mismatch, and that result climbs unchanged to the entry points, which then drop the
 * half-filled records. Since queued addresses point into the result, containers must not move
 * their elements while reading goes on.
 */
#include "persist/save_stream_reader.h"

#include <algorithm>
#include <utility>

#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/record_type.h"
#include "persist/save_graph_reader.h"

namespace ADV::Manager {
namespace {

using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::RecordType;
using Role = StreamRole;

constexpr std::uint8_t Tag(RecordType type) { return static_cast<std::uint8_t>(type); }
constexpr std::uint8_t kNull = Tag(RecordType::ObjectNull);
constexpr std::uint8_t kReference = Tag(RecordType::MemberReference);
constexpr std::uint8_t kString = Tag(RecordType::BinaryObjectString);
// The low 62 bits of a serialized .NET DateTime are its ticks; the top two hold its kind, which
// ReadSaveData drops with this mask.
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
// The graph reader's limits, which a file read here must keep as well.
const Nrbf::ReadLimits kLimits{};

// NullRun takes any type that is not one of the first two for the long run form, so Elements has
// to ask this before calling it.
bool IsNullRecord(std::uint8_t type) {
  return type == kNull || type == Tag(RecordType::ObjectNullMultiple256) || type == Tag(RecordType::ObjectNullMultiple);
}

// A role listed here goes to TopArray, whose last case reads frames: a new array role needs its
// own case there, or its elements would be read as StackFrame.
bool IsArrayRole(Role role) {
  return role == Role::SlotPairs || role == Role::FlagPairs || role == Role::LogArray || role == Role::StringArray ||
         role == Role::FrameArray || role == Role::IntArray;
}

// The cast is unchecked. The role queued beside a pointer is the only record of its type, so each
// Push or Link must pair the role with the type its reader casts to; Role::Scenario, for one,
// takes the address of the std::optional, not of a Scenario.
template <typename T>
T& As(void* target) {
  return *static_cast<T*>(target);
}

}  // namespace

// Members are initialised in the order they are declared, so `in_` has to stay ahead of
// `layouts_`, which is built on it. `ids_` only gets capacity here; its size stays zero until
// Fresh grows it.
SaveStreamReader::SaveStreamReader(BytesView bytes)
    : size_(bytes.size()), in_(bytes), layouts_(in_, kLimits.maxMembers), budget_(SaveGraphReader::kEntryBudget),
      sharedText_(SaveGraphReader::kSharedTextAllowance) {
  // A full slot file spends about thirty bytes on an id; growing by doubling would copy.
  ids_.reserve(std::min<std::size_t>(bytes.size() / 16, kLimits.maxObjects) + 16);
}

std::optional<SaveDataMap> SaveStreamReader::Slots(BytesView bytes) {
  SaveDataMap slots;
  SaveStreamReader reader(bytes);
  // The map is local to the call and is given out only after a complete run, so a caller never
  // sees part of a file.
  if (!reader.Run(Role::Slots, &slots)) return std::nullopt;
  return slots;
}

std::optional<SaveData> SaveStreamReader::One(BytesView bytes) {
  SaveData data;
  SaveStreamReader reader(bytes);
  if (!reader.Run(Role::SaveData, &data)) return std::nullopt;
  return data;
}

bool SaveStreamReader::Run(StreamRole rootRole, void* root) {
  std::int32_t rootId = 0;
  // The root takes the same path as any referenced object: its id must pass Fresh, which also
  // makes it the floor for later ids, and it is queued before its record is read.
  if (!Header(rootId) || !Fresh(rootId)) return false;
  Push(rootId, rootRole, root);
  for (;;) {
    std::uint8_t type = 0;
    if (!NextType(type)) return false;
    // The end record counts as success only when every object named so far has been read; a
    // reference left without its record fails here.
    if (type == Tag(RecordType::MessageEnd)) return queue_.Empty();
    // Breadth first, the next object is the one named first of those not read yet.
    if (queue_.Empty()) return false;
    const Pending pending = queue_.Pop();
    // The targets were made long before, when first named; asking for them ahead hides the wait.
    constexpr std::size_t kAhead = 6;
    // At(6) needs at least seven waiting entries, hence the strict comparison. The three
    // prefetches cover the start of the target at 64-byte steps; they are hints only and do not
    // change what is read.
    if (queue_.Size() > kAhead && queue_.At(kAhead).target != nullptr) {  // a comparer has none
      const auto* ahead = static_cast<const char*>(queue_.At(kAhead).target);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + 128);
    }
    if (!Top(type, pending)) return false;
  }
}

bool SaveStreamReader::Header(std::int32_t& rootId) {
  std::uint8_t type = 0;
  std::int32_t headerId = 0, major = 0, minor = 0;
  // The short-circuit chain reads the type byte and then four integers, 17 bytes in all. The
  // header id is read only to move past it, while the version must be exactly 1.0.
  return in_.U8(type, "the header record") && type == Tag(RecordType::SerializedStreamHeader) &&
         in_.I32(rootId, "the root id") && in_.I32(headerId, "the header id") && in_.I32(major, "the major version") &&
         in_.I32(minor, "the minor version") && major == 1 && minor == 0;
}

bool SaveStreamReader::Top(std::uint8_t type, const Pending& pending) {
  // The low eight bits are the role and the upper 24 the item count set by ReadList. A LogArray
  // (11) with five items is stored as 5 * 256 + 11 = 1291, which splits back into 11 and 5.
  const auto role = static_cast<Role>(pending.roleAndCount & 0xFFu);
  if (IsArrayRole(role)) return TopArray(type, role, pending.id, pending.roleAndCount >> 8, pending.target);
  return TopClass(type, role, pending.id, pending.target);
}

bool SaveStreamReader::TopClass(std::uint8_t type, StreamRole role, std::int32_t id, void* target) {
  std::uint32_t cls = 0;
  // ClassStart leaves the cursor on the first member and has checked the layout for this role,
  // which is what lets the cases below read members purely by position.
  if (!ClassStart(type, role, false, id, cls)) return false;
  switch (role) {
    case Role::Slots: return ReadDictionary(cls, Role::SlotPairs, target);
    case Role::Flags: return ReadDictionary(cls, Role::FlagPairs, target);
    case Role::Comparer: return true;
    case Role::SaveData: return ReadSaveData(As<SaveData>(target));
    // The target is handed on unchanged through the dictionary to its pairs, so the entries end up
    // in the sparse array that the save data or its owner named.
    case Role::Sparse: return Link(Role::Flags, target);  // _store
    case Role::Scenario: {
      // The optional is filled only once the object's record is reached, so a null reference in
      // the save data leaves it without a value.
      Scenario& s = As<std::optional<Scenario>>(target).emplace();
      return OptionalText(s.Name) && OptionalText(s.Title) && OptionalText(s.Subtitle) && OptionalText(s.Route);
    }
    case Role::LogList: return ReadList(Role::LogArray, target);
    case Role::StringList: return ReadList(Role::StringArray, target);
    case Role::IntList: return ReadList(Role::IntArray, target);
    case Role::Stack: return ReadList(Role::FrameArray, target);
    case Role::LogItem: return ReadLogItem(As<LogItem>(target));
    case Role::Frame: return Text(As<StackFrame>(target).Name) && Int(As<StackFrame>(target).ProgramCounter);
    case Role::Bgm: return ReadSound(As<BGMState>(target).FileName, As<BGMState>(target).IsPause);
    case Role::Sound: return ReadSound(As<SoundState>(target).FileName, As<SoundState>(target).IsPause);
    default: return false;  // entries of a dictionary stand in their array, never alone
  }
}

bool SaveStreamReader::TopArray(std::uint8_t type, StreamRole role, std::int32_t id, std::uint32_t count,
                                void* target) {
  std::int32_t length = 0;
  bool bare = false;
  PrimitiveType primitive = PrimitiveType::Null;
  if (!ArrayStart(type, id, length, bare, primitive)) return false;
  // A dictionary's pair array has no separate size: every element is an entry, so its whole length
  // is charged to the budget and the queued count, zero here, is not used.
  if (role == Role::SlotPairs || role == Role::FlagPairs) {
    return !bare && Spend(static_cast<std::size_t>(length)) && ReadPairs(role, length, target);
  }
  // The list's `_size` may be below the array's length but not above it. With size 5 and length 8,
  // five entries are charged; with length 4 the file is refused. Charging comes before the readers
  // resize their vectors, so the budget also bounds that allocation.
  if (count > static_cast<std::uint32_t>(length) || !Spend(count)) return false;
  if (role == Role::IntArray) {
    return bare && primitive == PrimitiveType::Int32 && ReadInts(length, count, As<std::vector<int>>(target));
  }
  // The remaining arrays hold strings or references, each a record with its own type byte, so bare
  // primitive elements cannot be read by them.
  if (bare) return false;
  switch (role) {
    case Role::LogArray: return ReadLogArray(length, count, As<std::vector<LogItemPtr>>(target));
    case Role::StringArray: return ReadStringArray(length, count, As<std::vector<std::string>>(target));
    default: return ReadFrameArray(length, count, As<std::vector<StackFrame>>(target));
  }
}

bool SaveStreamReader::NextType(std::uint8_t& type) {
  for (;;) {
    if (!in_.U8(type, "a record type")) return false;
    // Library records may stand before any other record. Taking them in here, in a loop because
    // several may follow each other, keeps them out of every caller's type checks.
    if (type != Tag(RecordType::BinaryLibrary)) return true;
    if (!layouts_.Library()) return false;
  }
}

// A class object's record up to its members. Only typed layouts are ours: a record without
// member types is read the other way.
bool SaveStreamReader::ClassStart(std::uint8_t type, StreamRole role, bool inlined, std::int32_t expectedId,
                                  std::uint32_t& cls) {
  std::int32_t id = 0;
  if (type == Tag(RecordType::ClassWithId)) {
    std::int32_t metadataId = 0;
    if (!in_.I32(id, "an object id") || !in_.I32(metadataId, "a metadata id")) return false;
    // One remembered pair of metadata id and class index per role spares the linear search in
    // DeclaredBy when objects of a role repeat their class.
    auto& last = lastClass_[static_cast<std::size_t>(role)];
    // An unused cache entry is {0, 0}, so a metadata id of zero would seem to match it and give
    // class 0 without a lookup. Testing for zero sends that case to DeclaredBy.
    if (last.first != metadataId || metadataId == 0) {
      const auto declared = classes_.DeclaredBy(metadataId);
      if (!declared) return false;
      last = {metadataId, *declared};
    }
    cls = last.second;
  } else if (type == Tag(RecordType::ClassWithMembersAndTypes) ||
             type == Tag(RecordType::SystemClassWithMembersAndTypes)) {
    Nrbf::ClassInfo info;
    // ClassLayout must run first, as it fills both `info` and `id`. The layout is filed under this
    // object's id because later ClassWithId records name that object as their metadata id.
    if (!layouts_.ClassLayout(static_cast<Nrbf::RecordType>(type), info, id) || !classes_.Declare(id, std::move(info), cls)) {
      return false;
    }
  } else {
    return false;
  }
  // A queued object's id went through Fresh when it was referenced, so here it only has to match.
  // An inlined value was not announced by a reference, and its id is checked and recorded now.
  if (inlined ? !InlineId(id) : id != expectedId) return false;
  return classes_.Fits(cls, role) && CountObject() && CountValues(classes_.MemberCount(cls));
}

// Only one-dimensional arrays from zero: the forms of the lists' and dictionaries' arrays.
bool SaveStreamReader::ArrayStart(std::uint8_t type, std::int32_t expectedId, std::int32_t& length, bool& bare,
                                  PrimitiveType& primitive) {
  std::int32_t id = 0;
  std::uint8_t tag = 0;
  bare = false;
  if (type == Tag(RecordType::BinaryArray)) {
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    // The element tag is compared with the highest BinaryType before it is cast below, so the cast
    // yields a known kind. AdditionalInfo then reads what that kind carries after its tag.
    if (!in_.I32(id, "an object id") || !in_.U8(arrayType, "an array type") || !in_.Count(rank, "an array rank") ||
        arrayType != 0 || rank != 1 || !in_.Count(length, "an array length") || !in_.U8(tag, "an element type") ||
        tag > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return false;
    }
    Nrbf::TypeView element{static_cast<BinaryType>(tag), PrimitiveType::Null, {}, {}};
    if (!layouts_.AdditionalInfo(element)) return false;
    bare = element.binaryType == BinaryType::Primitive;
    primitive = element.primitive;
  } else if (type == Tag(RecordType::ArraySinglePrimitive)) {
    // The zero-size test must precede the division. Dividing the bytes left, instead of
    // multiplying the length, cannot overflow: with 100 bytes left, an array of four-byte integers
    // may have at most 25 elements.
    if (!in_.I32(id, "an object id") || !in_.Count(length, "an array length") || !in_.U8(tag, "a primitive type") ||
        !Nrbf::IsPrimitiveValueType(tag) || Nrbf::FixedPrimitiveSize(tag) == 0 ||
        static_cast<std::size_t>(length) > in_.Remaining() / Nrbf::FixedPrimitiveSize(tag)) {
      return false;
    }
    bare = true;
    primitive = static_cast<PrimitiveType>(tag);
  } else if (type == Tag(RecordType::ArraySingleObject) || type == Tag(RecordType::ArraySingleString)) {
    if (!in_.I32(id, "an object id") || !in_.Count(length, "an array length")) return false;
  } else {
    return false;
  }
  // An array longer than the bytes left holds runs of nulls; the other way reads it.
  if (id != expectedId || static_cast<std::size_t>(length) > in_.Remaining()) return false;
  return CountObject() && CountValues(static_cast<std::size_t>(length));
}

bool SaveStreamReader::NullRun(std::uint8_t type, std::uint32_t& nulls) {
  if (type == kNull) {
    nulls = 1;
    return true;
  }
  if (type == Tag(RecordType::ObjectNullMultiple256)) {
    std::uint8_t count = 0;
    if (!in_.U8(count, "a null count")) return false;
    nulls = count;
  } else {
    std::int32_t count = 0;
    if (!in_.Count(count, "a null count")) return false;
    nulls = static_cast<std::uint32_t>(count);
  }
  // The graph reader's bound on what runs may stand for, which only the bytes can widen.
  if (nulls == 0 || nulls > size_ + kLimits.maxRunNulls - runNulls_) return false;
  // Each accepted run fits in what remains, so the total cannot pass the bound and the unsigned
  // subtraction above does not wrap. Single nulls return earlier and are not charged.
  runNulls_ += nulls;
  return true;
}

// Every new id is above all ids before it, so none is used twice.
bool SaveStreamReader::Fresh(std::int32_t id) {
  // Every object waiting to be read will count as one, so a file naming more is not read here.
  if (id <= maxId_ || static_cast<std::size_t>(id) > size_ || queue_.Size() >= kLimits.maxObjects) return false;
  // Ids may skip values but not go back: after 3, an id of 5 is accepted and 4 is then refused as
  // new.
  maxId_ = id;
  const auto slot = static_cast<std::size_t>(id);
  // The id is at most `size_`, so a table capped at `size_ + 1` entries still has its slot. Added
  // entries are zero, which is kUnknown, so an id that gets no kind cannot be referred to again.
  if (slot >= ids_.size()) ids_.resize(std::min(size_ + 1, std::max(slot + 1, ids_.size() * 2)));
  return true;
}

// Values written in place count down from minus one, or take a new id as objects do.
bool SaveStreamReader::InlineId(std::int32_t id) {
  if (id > 0) return Fresh(id);
  // Starting from zero, -1 and then -2 pass, and so does -4 after -2, but a repeated or higher
  // negative id does not.
  if (id == 0 || id >= minInlineId_) return false;
  minInlineId_ = id;
  return true;
}

bool SaveStreamReader::CountObject() {
  if (objects_ >= kLimits.maxObjects) return false;
  ++objects_;
  return true;
}

bool SaveStreamReader::CountValues(std::size_t count) {
  // Comparing with the room left avoids overflowing the sum; `values_` stays within the limit, so
  // the subtraction cannot wrap.
  if (count > kLimits.maxValues - values_) return false;
  values_ += count;
  return true;
}

// The budget is shared by all collections of the file and is not given back, so many small lists
// count the same as one large one.
bool SaveStreamReader::Spend(std::size_t entries) {
  if (entries > budget_) return false;
  budget_ -= entries;
  return true;
}

void SaveStreamReader::Push(std::int32_t id, StreamRole role, void* target) {
  // The count bits start at zero, which ReadList relies on when it adds the size with an OR.
  queue_.Push({id, static_cast<std::uint32_t>(role), target});
}

bool SaveStreamReader::Int(int& out) { return in_.I32(out, "a primitive value"); }

bool SaveStreamReader::Bool(bool& out) {
  std::uint8_t byte = 0;
  if (!in_.U8(byte, "a primitive value")) return false;
  out = byte != 0;
  return true;
}

bool SaveStreamReader::StringRecord(std::string_view& out) {
  std::int32_t id = 0;
  if (!in_.I32(id, "an object id") || !in_.String(out, "a string") || !Fresh(id) || !CountObject()) return false;
  // The index shares 32 bits with the kind, so it must fit in the lower 30. String number 5 is
  // stored as (1 << 30) | 5 = 1073741829.
  if (strings_.size() >= (std::size_t{1} << kKindShift)) return false;
  ids_[static_cast<std::size_t>(id)] = kKnownString << kKindShift | static_cast<std::uint32_t>(strings_.size());
  strings_.push_back(out);
  return true;
}

bool SaveStreamReader::KnownString(std::int32_t id, std::string_view& out) {
  // This check must come before the lookup: `ids_` reaches just beyond the highest id seen. It
  // also refuses a reference to a string that has not been read yet.
  if (id <= 0 || id > maxId_) return false;
  const std::uint32_t entry = ids_[static_cast<std::size_t>(id)];
  if (entry >> kKindShift != kKnownString) return false;
  out = strings_[entry & ((1u << kKindShift) - 1)];
  // Only repeats are charged, by their length: a ten-byte string used once and then referred to
  // three times costs 30.
  if (out.size() > sharedText_) return false;
  sharedText_ -= out.size();
  return true;
}

// A string member: a string of its own, one met before, or null, which reads as empty.
bool SaveStreamReader::Text(std::string& out) {
  std::uint8_t type = 0;
  std::string_view text;
  if (!NextType(type)) return false;
  if (type == kString) {
    if (!StringRecord(text)) return false;
  } else if (type == kReference) {
    std::int32_t id = 0;
    if (!in_.I32(id, "a referenced id") || !KnownString(id, text)) return false;
  } else if (type != kNull) {
    return false;
  }
  out.assign(text);
  return true;
}

// Unlike Text, this keeps null apart from an empty string: null clears the optional, while an
// empty string record gives it an empty value.
bool SaveStreamReader::OptionalText(std::optional<std::string>& out) {
  std::uint8_t type = 0;
  std::string_view text;
  if (!NextType(type)) return false;
  if (type == kNull) {
    out.reset();
    return true;
  }
  if (type == kString) {
    if (!StringRecord(text)) return false;
  } else {
    std::int32_t id = 0;
    if (type != kReference || !in_.I32(id, "a referenced id") || !KnownString(id, text)) return false;
  }
  out.emplace(text);
  return true;
}

// A member that refers to an object of its own, which follows; a null leaves the default.
bool SaveStreamReader::Link(StreamRole role, void* target, bool* pushed) {
  std::uint8_t type = 0;
  std::int32_t id = 0;
  if (!NextType(type)) return false;
  if (type == kNull) return true;
  // Fresh accepts an id only at its first mention, so an object reached through here cannot be
  // shared. Strings, comparers and log items, which may be, have their own paths for repeated ids.
  if (type != kReference || !in_.I32(id, "a referenced id") || !Fresh(id)) return false;
  Push(id, role, target);
  if (pushed != nullptr) *pushed = true;
  return true;
}

// Every dictionary of one key type shares its comparer; what it holds is never read.
bool SaveStreamReader::ComparerLink() {
  std::uint8_t type = 0;
  std::int32_t id = 0;
  if (!NextType(type)) return false;
  if (type == kNull) return true;
  if (type != kReference || !in_.I32(id, "a referenced id")) return false;
  if (id <= maxId_) return id > 0 && ids_[static_cast<std::size_t>(id)] >> kKindShift == kKnownComparer;
  if (!Fresh(id)) return false;
  // The kind is marked at the reference, before the comparer's record is read, so another
  // dictionary may name it meanwhile. That later reference queues nothing, and the record is
  // expected just once.
  ids_[static_cast<std::size_t>(id)] = kKnownComparer << kKindShift;
  Push(id, Role::Comparer, nullptr);
  return true;
}

// A log item shared between saves is one object, and stays one.
bool SaveStreamReader::LogItemLink(std::int32_t id, LogItemPtr& out) {
  // Ids start above zero, so a zero or negative id also lands in this branch and is refused. A
  // positive one must already stand for a log item, whose pointer is then copied so both places
  // own the same object.
  if (id <= maxId_) {
    if (id <= 0) return false;
    const std::uint32_t entry = ids_[static_cast<std::size_t>(id)];
    if (entry >> kKindShift != kKnownLogItem) return false;
    out = *items_[entry & ((1u << kKindShift) - 1)];
    return true;
  }
  if (!Fresh(id) || items_.size() >= (std::size_t{1} << kKindShift)) return false;
  ids_[static_cast<std::size_t>(id)] = kKnownLogItem << kKindShift | static_cast<std::uint32_t>(items_.size());
  // The item is created empty at its first reference and filled when its record comes up. Sharing
  // works in between because every holder points to the same object, while the queue keeps only a
  // raw pointer.
  out = std::make_shared<LogItem>();
  // This stores the address of the caller's element, not a copy of the pointer, so the vector
  // holding it must not be resized again during the run.
  items_.push_back(&out);
  Push(id, Role::LogItem, out.get());
  return true;
}

bool SaveStreamReader::ReadSaveData(SaveData& data) {
  std::uint64_t time = 0;
  // The layout check admits this member as a DateTime or as an Int64; both take eight bytes and
  // are masked alike.
  if (!in_.UInt(8, time, "a primitive value")) return false;
  data.SaveDateTime = static_cast<std::int64_t>(time & kTickMask);
  return Link(Role::Sparse, &data.lflg) && Link(Role::Sparse, &data.lwrk) && Link(Role::LogList, &data.Log) &&
         Link(Role::Scenario, &data.Scenario);
}

bool SaveStreamReader::ReadLogItem(LogItem& item) {
  // `&&` evaluates from left to right, so this chain is the member order in the file and cannot be
  // rearranged. The links consume only references here; the lists, stack and sound states are
  // filled later from the queue.
  return Text(item.CharaName) && Text(item.Text) && Text(item.ScriptFileName) && Int(item.StartLineNumber) &&
         Int(item.LineNumber) && Link(Role::StringList, &item.VoiceFileName) &&
         Link(Role::Stack, &item.StackFrames) && Link(Role::Bgm, &item.BGMState) &&
         Link(Role::Sound, &item.streamSEState) && Text(item.ChoiceSelect) && Text(item.ChoiceAnswer) &&
         Link(Role::IntList, &item.Choices);
}

bool SaveStreamReader::ReadSound(std::string& file, bool& pause) { return Text(file) && Bool(pause); }

// `Version`, `Comparer`, `HashSize` and, unless it is empty, `KeyValuePairs`.
bool SaveStreamReader::ReadDictionary(std::uint32_t cls, StreamRole pairsRole, void* target) {
  int version = 0, hashSize = 0;
  if (!Int(version) || !ComparerLink() || !Int(hashSize)) return false;
  // ClassStart has admitted only the full or the empty layout, so the member count tells them
  // apart. A null pairs reference is accepted too and leaves the target without entries.
  return classes_.MemberCount(cls) == 3 || Link(pairsRole, target);
}

// `_items` (or `_array`), `_size`, `_version`: the array follows, and takes the size along.
bool SaveStreamReader::ReadList(StreamRole arrayRole, void* target) {
  bool pushed = false;
  if (!Link(arrayRole, target, &pushed)) return false;
  int size = 0, version = 0;
  if (!Int(size) || !Int(version) || size < 0 || size >= (1 << kCountBits)) return false;
  // Without an array the list can only be empty; a null array with a size above zero is refused.
  if (!pushed) return size == 0;
  // Reading the two integers queues nothing, so the last entry is still the array pushed above.
  // The size was limited to below 2^24, so the shift loses no bits.
  queue_.Back().roleAndCount |= static_cast<std::uint32_t>(size) << 8;
  return true;
}

bool SaveStreamReader::ReadInts(std::int32_t length, std::uint32_t count, std::vector<int>& out) {
  out.resize(count);
  // All `length` values are consumed even though only the first `count` are kept, as the next
  // record starts after them. With size 3 and length 4, the fourth integer is read and dropped,
  // whatever it holds.
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(length); ++i) {
    int value = 0;
    if (!Int(value)) return false;
    if (i < count) out[i] = value;
  }
  return true;
}

// Calls `each(type, index)` for the records of the first `count` elements, with kNull for each
// null; the elements past them must be null, as a list's spare room is.
template <typename Each>
bool SaveStreamReader::Elements(std::int32_t length, std::uint32_t count, Each each) {
  const auto total = static_cast<std::uint32_t>(length);
  for (std::uint32_t i = 0; i < total;) {
    std::uint8_t type = 0;
    if (!NextType(type)) return false;
    if (!IsNullRecord(type)) {
      if (i >= count || !each(type, i)) return false;
      ++i;
      continue;
    }
    std::uint32_t nulls = 0;
    // A run may not pass the end of the array. In an array of 8 with 5 items, a run of 5 at index
    // 3 just fits: `each` is called for 3 and 4, and the rest is skipped as spare room.
    if (!NullRun(type, nulls) || nulls > total - i) return false;
    const std::uint32_t end = i + nulls;
    for (; i < std::min(end, count); ++i) {
      if (!each(kNull, i)) return false;
    }
    i = end;
  }
  return true;
}

// A null entry reads as an empty item, the placeholder the favourite lists use.
bool SaveStreamReader::ReadLogArray(std::int32_t length, std::uint32_t count, std::vector<LogItemPtr>& out) {
  // Sizing the vector once, before any element is read, keeps the element addresses that
  // LogItemLink stores valid.
  out.resize(count);
  return Elements(length, count, [&](std::uint8_t type, std::uint32_t i) {
    std::int32_t id = 0;
    if (type == kNull) {
      out[i] = std::make_shared<LogItem>();
      return true;
    }
    return type == kReference && in_.I32(id, "a referenced id") && LogItemLink(id, out[i]);
  });
}

bool SaveStreamReader::ReadStringArray(std::int32_t length, std::uint32_t count, std::vector<std::string>& out) {
  out.resize(count);
  return Elements(length, count, [&](std::uint8_t type, std::uint32_t i) {
    std::string_view text;
    std::int32_t id = 0;
    // The element is left as resize made it, an empty string, which matches how Text reads a null.
    if (type == kNull) return true;
    if (type == kString) {
      if (!StringRecord(text)) return false;
    } else if (type != kReference || !in_.I32(id, "a referenced id") || !KnownString(id, text)) {
      return false;
    }
    out[i].assign(text);
    return true;
  });
}

bool SaveStreamReader::ReadFrameArray(std::int32_t length, std::uint32_t count, std::vector<StackFrame>& out) {
  out.resize(count);
  return Elements(length, count, [&](std::uint8_t type, std::uint32_t i) {
    std::int32_t id = 0;
    // A null frame within the list's size is refused, since only a first reference passes. The
    // queued address points into `out`, which was given its final size above.
    if (type != kReference || !in_.I32(id, "a referenced id") || !Fresh(id)) return false;
    Push(id, Role::Frame, &out[i]);
    return true;
  });
}

bool SaveStreamReader::ReadPairs(StreamRole role, std::int32_t length, void* target) {
  const Role pair = role == Role::SlotPairs ? Role::SlotPair : Role::FlagPair;
  // Passing the length as the count leaves no spare room, so every element must be an entry and a
  // null anywhere fails.
  return Elements(length, static_cast<std::uint32_t>(length),
                  [&](std::uint8_t type, std::uint32_t) { return type != kNull && ReadPair(type, pair, target); });
}

// An entry, written in place: `key`, `value`.
bool SaveStreamReader::ReadPair(std::uint8_t type, StreamRole role, void* target) {
  std::uint32_t cls = 0;
  int key = 0;
  // Elements has already taken the type byte, and the entry's members follow its class record
  // directly. The expected id of 0 is unused for an inlined value.
  if (!ClassStart(type, role, true, 0, cls) || !Int(key)) return false;
  if (role == Role::FlagPair) {
    int value = 0;
    if (!Int(value)) return false;
    As<ADV::Common::SparseArray<int>>(target).Set(key, value);
    return true;
  }
  // Addresses of earlier slots are already queued while later ones are added, so SaveDataMap has
  // to keep its elements in place on insertion. A key that occurs twice gives `added` as false and
  // ends the reading.
  const auto [slot, added] = As<SaveDataMap>(target).try_emplace(key);
  bool pushed = false;
  // `pushed` stays false for a null, so a slot without save data is refused instead of being left
  // at its defaults.
  return added && Link(Role::SaveData, &slot->second, &pushed) && pushed;
}

}  // namespace ADV::Manager
