/*
 * Encodes saves by working through a queue of objects still to be written. Slots, One and Global
 * each make an encoder and hand Run a root; Run takes entries from the front, and Write picks a
 * method by Entity. That method writes the object's plain fields at once and, for a nested object,
 * takes an id, writes a reference and queues the object at the back. Entries hold bare pointers
 * into the caller's data, which must stay put until Run returns. Values go out without names, so
 * their order must match the layouts in SaveLayouts.
 */
#include "persist/save_encoder.h"

#include <map>
#include <string>

namespace ADV::Manager {
namespace {

using Nrbf::PrimitiveType;

std::int32_t Count(std::size_t size) { return static_cast<std::int32_t>(size); }

// A log item of a full file takes about this much, most of its strings being references.
constexpr std::size_t kBytesPerLogItem = 320;
// One item makes at least nine objects: itself, its two sound states, and a list with its array
// for voices, stack frames and choices. Each stack frame adds one, so an item with two frames
// makes 11.
constexpr std::size_t kObjectsPerLogItem = 11;

// The cast is unchecked: the Entity queued beside a pointer is the sole record of its type, so the
// two must agree wherever an entry is queued.
template <typename T>
const T& As(const void* data) {
  return *static_cast<const T*>(data);
}

using Log = std::vector<LogItemPtr>;
using FlagMap = std::map<int, int>;
using ReadMap = std::map<std::string, std::vector<int>>;
using AppearedMap = std::map<int, bool>;

}  // namespace

// prototype_ is bound through layouts_, which works because the class declares layouts_ first;
// members are initialised in declaration order.
SaveEncoder::SaveEncoder(TimeKind kind, std::size_t expectedBytes)
    : layouts_(SaveLayouts::Get()), prototype_(layouts_.prototype), timeKind_(kind), out_(expectedBytes) {}

// Counts up from the entry count, or from 3 if that is larger, to the first prime: 8 entries give
// 11, since 8 and 10 are even and 9 is 3 times 3. SaveGraphBuilder has the same search, and the
// two must agree if both writers are to give the same bytes.
std::int32_t SaveEncoder::BucketCount(std::size_t entries) {
  auto isPrime = [](std::size_t n) {
    if (n < 2) return false;
    for (std::size_t d = 2; d * d <= n; ++d) {
      if (n % d == 0) return false;
    }
    return true;
  };
  std::size_t n = entries < 3 ? 3 : entries;
  while (!isPrime(n)) ++n;
  return static_cast<std::int32_t>(n);
}

// The sizes are first guesses that save regrowth: two slots of 100 items ask for 200 * 320 + 2 *
// 512 + 4096 = 69120 bytes. An item shared by two saves is counted twice, which just makes the
// guess larger.
Engine::Bytes SaveEncoder::Slots(const SaveDataMap& slots) {
  std::size_t items = 0;
  for (const auto& [slot, data] : slots) items += data.Log.size();
  SaveEncoder encoder(TimeKind::Local, items * kBytesPerLogItem + slots.size() * 512 + 4096);
  encoder.logItemIds_ = Nrbf::IdMap<const LogItem*>(items);
  // Writing one item queues five objects, close to half of 11. For 200 items in two slots this
  // reserves 1100 + 16 + 64 = 1180 entries.
  encoder.queue_.reserve(items * kObjectsPerLogItem / 2 + slots.size() * 8 + 64);  // about the widest level
  return std::move(encoder).Run(Entity::Slots, &slots);
}

Engine::Bytes SaveEncoder::One(const SaveData& data, TimeKind kind) {
  SaveEncoder encoder(kind, data.Log.size() * kBytesPerLogItem + 4096);
  return std::move(encoder).Run(Entity::SaveData, &data);
}

Engine::Bytes SaveEncoder::Global(const GlobalDataItem& global) {
  SaveEncoder encoder(TimeKind::Local, 16384);
  return std::move(encoder).Run(Entity::Global, &global);
}

// Callable on an expiring encoder alone, because Finish takes the output away: one encoder makes
// one file.
Engine::Bytes SaveEncoder::Run(Entity root, const void* data) && {
  const std::int32_t rootId = out_.NewId();
  out_.Header(rootId);
  queue_.push_back({root, rootId, data});
  while (next_ < queue_.size()) {
    // The records' data lie all over memory; asking for what comes next hides the wait.
    constexpr std::size_t kAhead = 8;
    if (next_ + kAhead < queue_.size()) __builtin_prefetch(queue_[next_ + kAhead].data);
    // A copy, not a reference: Write may push to queue_ and so move its storage while the entry is
    // still in use.
    const Pending pending = queue_[next_++];
    Write(pending);
    // Waiting until over half the queue is spent keeps the moves cheap: at next_ 4097 of 8000
    // entries, 4097 are dropped and 3903 move to the front in their old order.
    if (next_ > 4096 && next_ * 2 > queue_.size()) {  // keep only what is still to be written
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next_));
      next_ = 0;
    }
  }
  return std::move(out_).Finish();
}

// A reference to a new object, written when its turn comes.
void SaveEncoder::Reference(Entity entity, const void* data) {
  // The id is fixed before the object is written, so the reference below may point forward in the
  // file.
  const std::int32_t id = out_.NewId();
  queue_.push_back({entity, id, data});
  out_.Reference(id);
}

// Dictionaries whose layouts name the same comparer class share one object: the first to ask
// queues it, later ones repeat its id. The queue keeps the address of `layout`, so it has to be
// one that lives in layouts_, not a temporary.
void SaveEncoder::Comparer(const DictionaryLayout& layout) {
  const auto [known, added] = comparerIds_.try_emplace(layout.comparer, 0);
  if (!added) {
    out_.Reference(known->second);
    return;
  }
  known->second = out_.NewId();
  queue_.push_back({Entity::Comparer, known->second, &layout});
  out_.Reference(known->second);
}

// Identity is the pointer, not the content: equal items at two addresses become two objects. The
// map stores the id from PeekId and the queue gets the one from NewId, so nothing may take an id
// between the two calls. A repeated item takes no new id.
void SaveEncoder::LogItemReference(const LogItemPtr& item) {
  const auto [id, added] = logItemIds_.Insert(item.get(), out_.PeekId());
  if (added) queue_.push_back({Entity::LogItem, out_.NewId(), item.get()});
  out_.Reference(id);
}

void SaveEncoder::Class(ClassIndex layout, std::int32_t id) {
  const Nrbf::ClassInfo& info = *prototype_.classes[layout];
  out_.LayoutLibraries(layout, info);
  out_.ClassStart(layout, info, id);
}

void SaveEncoder::Array(TypeIndex element, std::size_t length, std::int32_t id) {
  const Nrbf::MemberType& type = prototype_.types[element];
  out_.ElementLibrary(element, type);
  const std::int32_t lengths[] = {static_cast<std::int32_t>(length)};
  out_.ArrayStart(element, type, lengths, id);
}

// The list and its array are two objects made from the same vector: `data` is passed on unchanged,
// and `items` tells Write to treat it as the array next time.
void SaveEncoder::List(const ListLayout& layout, Entity items, const void* data, std::size_t size, std::int32_t id) {
  Class(layout.list, id);
  Reference(items, data);
  out_.Int32(Count(size));  // _size
  out_.Int32(Count(size));  // _version
}

template <typename Map>
void SaveEncoder::Dictionary(const DictionaryLayout& layout, const Map& map, Entity pairs, std::int32_t id) {
  // An empty dictionary has a class of its own, whose values end after a bucket count of 0 with no
  // reference to pairs. A new comparer is queued before the pairs and so is written before them.
  Class(map.empty() ? layout.empty : layout.full, id);
  out_.Int32(Count(map.size()));  // Version
  Comparer(layout);
  if (map.empty()) {
    out_.Int32(0);  // HashSize
    return;
  }
  out_.Int32(BucketCount(map.size()));
  Reference(pairs, &map);
}

// The entries are value types, written in place; their layout's libraries go in front.
template <typename Map, typename Pair>
void SaveEncoder::Pairs(const DictionaryLayout& layout, const Map& map, std::int32_t id, Pair pair) {
  const Nrbf::MemberType& element = prototype_.types[layout.pairElement];
  const Nrbf::ClassInfo& info = *prototype_.classes[layout.pair];
  out_.ElementLibrary(layout.pairElement, element);
  out_.LayoutLibraries(layout.pair, info);
  const std::int32_t lengths[] = {static_cast<std::int32_t>(map.size())};
  out_.ArrayStart(layout.pairElement, element, lengths, id);
  for (const auto& [key, value] : map) {
    // Entries are not queued: each starts inside the array, and `pair` writes its key and value
    // straight after. Objects that a value refers to still go through the queue.
    out_.ClassStart(layout.pair, info, out_.NewInlineId());
    pair(key, value);
  }
}

void SaveEncoder::WriteSaveData(const SaveData& data, std::int32_t id) {
  constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
  // The low 62 bits hold the ticks and the top two the kind: Local is 2, so bit 63 is set and bit
  // 62 clear. Masking first keeps the ticks from spilling into the kind.
  const std::uint64_t time = (static_cast<std::uint64_t>(data.SaveDateTime) & kTickMask) |
                             (static_cast<std::uint64_t>(timeKind_) << 62);
  Class(layouts_.saveData, id);
  out_.Bare(PrimitiveType::DateTime, time);
  Reference(Entity::Sparse, &data.lflg);
  Reference(Entity::Sparse, &data.lwrk);
  Reference(Entity::LogList, &data.Log);
  if (data.Scenario) {
    Reference(Entity::Scenario, &*data.Scenario);
  } else {
    out_.Null();
  }
}

void SaveEncoder::WriteLogItem(const LogItem& item, std::int32_t id) {
  Class(layouts_.logItem, id);
  out_.String(item.CharaName);
  out_.String(item.Text);
  out_.String(item.ScriptFileName);
  out_.Int32(item.StartLineNumber);
  out_.Int32(item.LineNumber);
  Reference(Entity::StringList, &item.VoiceFileName);
  Reference(Entity::Stack, &item.StackFrames);
  Reference(Entity::Bgm, &item.BGMState);
  Reference(Entity::Sound, &item.streamSEState);
  out_.String(item.ChoiceSelect);
  out_.String(item.ChoiceAnswer);
  Reference(Entity::IntList, &item.Choices);
}

// Missing items are nulls, and runs of them one record.
void SaveEncoder::WriteLogArray(const std::vector<LogItemPtr>& log, std::int32_t id) {
  Array(layouts_.logList.element, log.size(), id);
  // For a log of A, null, null, B this writes a reference, one record for the two nulls, and a
  // reference.
  for (std::size_t i = 0; i < log.size();) {
    if (log[i]) {
      LogItemReference(log[i++]);
      continue;
    }
    std::size_t run = 1;
    while (i + run < log.size() && !log[i + run]) ++run;
    i += run;
    out_.Nulls(run);
  }
}

void SaveEncoder::WriteScenario(const Scenario& scenario, std::int32_t id) {
  Class(layouts_.scenario, id);
  for (const auto* text : {&scenario.Name, &scenario.Title, &scenario.Subtitle, &scenario.Route}) {
    // An absent text is written as a null and an empty one as a string, so that the reader can
    // tell them apart.
    if (*text) {
      out_.String(**text);
    } else {
      out_.Null();
    }
  }
}

void SaveEncoder::WriteGlobal(const GlobalDataItem& global, std::int32_t id) {
  Class(layouts_.globalData, id);
  Reference(Entity::ListList, &global.FavoriteVoiceLists);
  Reference(Entity::Sparse, &global.gflg);
  Reference(Entity::Sparse, &global.gwrk);
  Reference(Entity::Read, &global.AlreadyReadDic);
  Reference(Entity::StringList, &global.AlreadyReadSceneList);
  Reference(Entity::StringList, &global.AlreadySawCGList);
  Reference(Entity::StringList, &global.AlreadySawMovieList);
  Reference(Entity::Appeared, &global.AppearedCharacterList);
}

void SaveEncoder::WriteSparse(const ADV::Common::SparseArray<int>& flags, std::int32_t id) {
  Class(layouts_.sparseArray, id);
  Reference(Entity::Flags, &flags.Store());
}

template <typename Item, typename Each>
void SaveEncoder::Elements(TypeIndex element, const std::vector<Item>& items, std::int32_t id, Each each) {
  Array(element, items.size(), id);
  for (const auto& item : items) each(item);
}

void SaveEncoder::WriteFrame(const StackFrame& frame, std::int32_t id) {
  Class(layouts_.stackFrame, id);
  out_.String(frame.Name);
  out_.Int32(frame.ProgramCounter);
}

void SaveEncoder::WriteSound(ClassIndex layout, const std::string& file, bool pause, std::int32_t id) {
  Class(layout, id);
  out_.String(file);
  out_.Boolean(pause);
}

// Write sends just the four pair entities here, so `default` stands for AppearedPairs.
void SaveEncoder::WritePairs(Entity entity, const void* data, std::int32_t id) {
  switch (entity) {
    case Entity::SlotPairs:
      return Pairs(layouts_.slots, As<SaveDataMap>(data), id, [&](int slot, const SaveData& save) {
        out_.Int32(slot);
        Reference(Entity::SaveData, &save);
      });
    case Entity::FlagPairs:
      return Pairs(layouts_.intInt, As<FlagMap>(data), id, [&](int index, int value) {
        out_.Int32(index);
        out_.Int32(value);
      });
    case Entity::ReadPairs:
      return Pairs(layouts_.stringIntList, As<ReadMap>(data), id, [&](const std::string& script, const std::vector<int>& lines) {
        out_.String(script);
        Reference(Entity::IntList, &lines);
      });
    default:
      return Pairs(layouts_.intBool, As<AppearedMap>(data), id, [&](int chara, bool appeared) {
        out_.Int32(chara);
        out_.Boolean(appeared);
      });
  }
}

void SaveEncoder::Write(const Pending& p) {
  using Strings = std::vector<std::string>;
  using Frames = std::vector<StackFrame>;
  using Ints = std::vector<int>;
  switch (p.entity) {
    case Entity::Slots: return Dictionary(layouts_.slots, As<SaveDataMap>(p.data), Entity::SlotPairs, p.id);
    case Entity::Comparer: return Class(As<DictionaryLayout>(p.data).comparer, p.id);
    case Entity::SaveData: return WriteSaveData(As<SaveData>(p.data), p.id);
    case Entity::Sparse: return WriteSparse(As<ADV::Common::SparseArray<int>>(p.data), p.id);
    case Entity::Flags: return Dictionary(layouts_.intInt, As<FlagMap>(p.data), Entity::FlagPairs, p.id);
    case Entity::Scenario: return WriteScenario(As<Scenario>(p.data), p.id);
    case Entity::LogList: return List(layouts_.logList, Entity::LogArray, p.data, As<Log>(p.data).size(), p.id);
    case Entity::LogArray: return WriteLogArray(As<Log>(p.data), p.id);
    case Entity::LogItem: return WriteLogItem(As<LogItem>(p.data), p.id);
    case Entity::StringList:
      return List(layouts_.stringList, Entity::StringArray, p.data, As<Strings>(p.data).size(), p.id);
    case Entity::StringArray:
      return Elements(layouts_.stringList.element, As<Strings>(p.data), p.id, [&](const std::string& text) { out_.String(text); });
    case Entity::Stack:
      // The stack's class and element type are stored apart, so a ListLayout is put together for
      // the call. List does not keep its address, so a temporary will do.
      return List({layouts_.stack, layouts_.stackElement}, Entity::FrameArray, p.data, As<Frames>(p.data).size(), p.id);
    case Entity::FrameArray:
      return Elements(layouts_.stackElement, As<Frames>(p.data), p.id,
                      [&](const StackFrame& frame) { Reference(Entity::Frame, &frame); });
    case Entity::Frame: return WriteFrame(As<StackFrame>(p.data), p.id);
    case Entity::Bgm: return WriteSound(layouts_.bgmState, As<BGMState>(p.data).FileName, As<BGMState>(p.data).IsPause, p.id);
    case Entity::Sound:
      return WriteSound(layouts_.soundState, As<SoundState>(p.data).FileName, As<SoundState>(p.data).IsPause, p.id);
    case Entity::IntList: return List(layouts_.intList, Entity::IntArray, p.data, As<Ints>(p.data).size(), p.id);
    case Entity::IntArray: return Elements(layouts_.intList.element, As<Ints>(p.data), p.id, [&](int value) { out_.Int32(value); });
    case Entity::Global: return WriteGlobal(As<GlobalDataItem>(p.data), p.id);
    case Entity::ListList:
      return List(layouts_.logListList, Entity::ListArray, p.data, As<std::vector<Log>>(p.data).size(), p.id);
    case Entity::ListArray:
      return Elements(layouts_.logListList.element, As<std::vector<Log>>(p.data), p.id,
                      [&](const Log& list) { Reference(Entity::LogList, &list); });
    case Entity::Read: return Dictionary(layouts_.stringIntList, As<ReadMap>(p.data), Entity::ReadPairs, p.id);
    case Entity::Appeared: return Dictionary(layouts_.intBool, As<AppearedMap>(p.data), Entity::AppearedPairs, p.id);
    case Entity::SlotPairs:
    case Entity::FlagPairs:
    case Entity::ReadPairs:
    case Entity::AppearedPairs: return WritePairs(p.entity, p.data, p.id);
  }
}

}  // namespace ADV::Manager
