#include "persist/nrbf/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "persist/nrbf/byte_cursor.h"
#include "persist/nrbf/graph_cycles.h"
#include "persist/nrbf/layout_reader.h"
#include "persist/nrbf/object_id_table.h"
#include "persist/nrbf/record_type.h"

namespace ADV::Nrbf {
namespace {

// What a record gives the member or element it stands for.
struct Slot {
  // Stands for one value while `nulls` is 0. A run leaves it at its default, null.
  Value value;
  std::uint32_t nulls = 0;  // a run of nulls (arrays only)
  bool end = false;         // MessageEnd
};

enum Context : std::uint8_t { kTop = 1, kMember = 2, kElement = 4 };

// A reference to an object that the file holds further on (as most are) stays an object
// value with this mark and the id as its index until the whole file is read.
constexpr PrimitiveType kUnresolved = PrimitiveType::String;

// The cast keeps the bits, so a negative id such as -5 comes back unchanged when Resolve casts it
// again.
Value Unresolved(std::int32_t id) { return {Value::Kind::Object, kUnresolved, static_cast<std::uint32_t>(id)}; }

// Finished object values come from Value::ObjectAt, which sets the primitive to Null, so they
// never carry the mark. A real string has another kind.
bool IsUnresolved(const Value& value) { return value.kind == Value::Kind::Object && value.primitive == kUnresolved; }

class Parser;
using RecordReader = bool (Parser::*)(Slot&, Context);

struct RecordHandler {
  const char* name = nullptr;
  RecordReader read = nullptr;
  std::uint8_t contexts = 0;
};

class Parser {
 public:
  // `locate`: ids of objects the file lacks, whose first reference ends the reading.
  Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits,
         const std::unordered_set<std::int32_t>* locate = nullptr)
      : in_(bytes), limits_(limits), layouts_(in_, limits.maxMembers), ids_(bytes.size()), locate_(locate) {
    runNullLimit_ = bytes.size() + std::min(limits.maxRunNulls, SIZE_MAX - bytes.size());
  }

  const std::unordered_set<std::int32_t>& Missing() const { return missing_; }

  ReadResult Run() {
    Reserve();
    // The order matters: until Resolve has run, an unresolved value has a file id as its index,
    // and a walk of the graph would take it for a graph index.
    if (Header() && Records() && Resolve() && CheckCycles()) return {std::move(graph_), {}};
    return {std::nullopt, in_.Error()};
  }

  // Record bodies, reached through the table below.
  bool ClassWithId(Slot& slot, Context context);
  bool ClassRecord(Slot& slot, Context context);
  bool String(Slot& slot, Context context);
  bool BinaryArray(Slot& slot, Context context);
  bool PrimitiveTyped(Slot& slot, Context context);
  bool Reference(Slot& slot, Context context);
  bool Null(Slot& slot, Context context);
  bool End(Slot& slot, Context context);
  bool NullMultiple(Slot& slot, Context context);
  bool SinglePrimitive(Slot& slot, Context context);
  bool SingleObjectOrString(Slot& slot, Context context);
  bool ReferenceAt(Slot& slot, std::size_t at);  // the record starts at `at`
  bool NoSuchObject(std::int32_t id, std::size_t at) {
    return in_.Fail("a reference to object " + std::to_string(id) + ", which the file does not hold", at);
  }

 private:
  void Reserve();
  bool Header();
  bool Records();
  bool Record(Slot& slot, Context context);
  bool Resolve();
  bool CheckCycles() {
    return limits_.allowCycles || !HoldsCycle(graph_) || in_.Fail("the objects refer to each other in a cycle", 0);
  }

  bool Members(std::uint32_t index, const ClassInfo& info);
  bool Primitive(PrimitiveType type, Value& out);
  // `bare`: the type of elements written without records, or Null when each is a record.
  bool Elements(std::uint32_t index, std::size_t count, PrimitiveType bare);
  bool PlacedElements(std::uint32_t index, std::size_t count, PrimitiveType bare);
  // Moves the values read for object `index` from the stack into the graph.
  void Commit(std::uint32_t index, std::size_t base);
  // Takes `count` values at the end of the graph's for object `index`.
  std::uint32_t Place(std::uint32_t index, std::size_t count);
  bool NullsOverrun(std::size_t nulls, std::size_t count) {
    return in_.Fail(std::to_string(nulls) + " nulls overrun an array of " + std::to_string(count));
  }
  bool NewObject(std::int32_t id, Object object, Context context, std::uint32_t& index);
  std::uint32_t ElementType(const TypeView& type);
  // A one-dimensional array of `length` elements of one type, read into `slot`.
  bool SingleArray(Slot& slot, Context context, std::int32_t objectId, std::int32_t length, const TypeView& elementType);
  bool Register(std::int32_t id, Value target, std::size_t at);
  bool CountValues(std::size_t count) {
    if (count > limits_.maxValues - std::min(values_, limits_.maxValues)) return TooManyValues();
    values_ += count;
    return true;
  }
  bool TooManyValues();
  // A run of `nulls` whose record starts at `at`.
  bool CountRunNulls(std::size_t nulls, std::size_t at);

  ByteCursor in_;
  const ReadLimits& limits_;
  std::size_t runNulls_ = 0;
  std::size_t runNullLimit_ = 0;
  // Places taken at once for elements of the arrays being read that are not read yet.
  std::size_t claimed_ = 0;
  Graph graph_;
  std::int32_t rootId_ = 0;
  // Set only on the way through the handler table. Nested records overwrite it, so a handler must
  // look at it before it reads any record of its own.
  RecordType type_ = RecordType::SerializedStreamHeader;  // of the record being read
  int depth_ = 0;
  std::size_t values_ = 0;
  LayoutReader layouts_;
  ObjectIdTable ids_;
  // Grows in step with `graph_.classes`, as ClassWithId looks up both with the same index.
  std::vector<std::uint32_t> classOwners_;  // by class: the object whose record declared it
  // The values of the objects being read, innermost last; an object's go to the graph whole.
  std::vector<Value> stack_;
  // Marked values still to be replaced; it lets Resolve stop at the last one.
  std::size_t unresolved_ = 0;
  const std::unordered_set<std::int32_t>* locate_;
  std::unordered_set<std::int32_t> missing_;
};

// Built at compile time and indexed by the type byte, 0 to 22. Types without an entry keep a null
// `read`, which Record refuses. Runs of nulls are allowed only as elements, so Members can ignore
// `nulls`, and MessageEnd only at the top level, so it cannot cut an object short.
constexpr std::array<RecordHandler, 23> kHandlers = [] {
  std::array<RecordHandler, 23> table{};
  const auto set = [&](RecordType type, const char* name, RecordReader read, std::uint8_t contexts) {
    table[static_cast<std::size_t>(type)] = {name, read, contexts};
  };
  constexpr std::uint8_t kAny = kTop | kMember | kElement;
  set(RecordType::ClassWithId, "ClassWithId", &Parser::ClassWithId, kAny);
  set(RecordType::SystemClassWithMembers, "SystemClassWithMembers", &Parser::ClassRecord, kAny);
  set(RecordType::ClassWithMembers, "ClassWithMembers", &Parser::ClassRecord, kAny);
  set(RecordType::SystemClassWithMembersAndTypes, "SystemClassWithMembersAndTypes", &Parser::ClassRecord, kAny);
  set(RecordType::ClassWithMembersAndTypes, "ClassWithMembersAndTypes", &Parser::ClassRecord, kAny);
  set(RecordType::BinaryObjectString, "BinaryObjectString", &Parser::String, kAny);
  set(RecordType::BinaryArray, "BinaryArray", &Parser::BinaryArray, kAny);
  set(RecordType::MemberPrimitiveTyped, "MemberPrimitiveTyped", &Parser::PrimitiveTyped, kMember | kElement);
  set(RecordType::MemberReference, "MemberReference", &Parser::Reference, kMember | kElement);
  set(RecordType::ObjectNull, "ObjectNull", &Parser::Null, kMember | kElement);
  set(RecordType::MessageEnd, "MessageEnd", &Parser::End, kTop);
  set(RecordType::ObjectNullMultiple256, "ObjectNullMultiple256", &Parser::NullMultiple, kElement);
  set(RecordType::ObjectNullMultiple, "ObjectNullMultiple", &Parser::NullMultiple, kElement);
  set(RecordType::ArraySinglePrimitive, "ArraySinglePrimitive", &Parser::SinglePrimitive, kAny);
  set(RecordType::ArraySingleObject, "ArraySingleObject", &Parser::SingleObjectOrString, kAny);
  set(RecordType::ArraySingleString, "ArraySingleString", &Parser::SingleObjectOrString, kAny);
  return table;
}();

const char* ContextName(Context context) {
  return context == kTop ? "at the top level" : context == kMember ? "as a member value" : "as an array element";
}

// Growing the pools as they fill would copy them again and again. A save file spends about
// thirty bytes on an object and eight on a value; the bytes bound both for any file.
void Parser::Reserve() {
  // Unless the limits are lower, a file of 480 bytes reserves 46 objects (30 + 16) and 96 values
  // (80 + 16).
  const std::size_t size = in_.Remaining();
  graph_.objects.reserve(std::min(size / 16, limits_.maxObjects) + 16);
  graph_.values.reserve(std::min(size / 6, limits_.maxValues) + 16);
}

bool Parser::Header() {
  std::uint8_t type = 0;
  std::int32_t headerId = 0, major = 0, minor = 0;
  if (!in_.U8(type, "the header record")) return false;
  if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
    return in_.Fail("the file does not start with a header record (type " + std::to_string(type) + ")", 0);
  }
  if (!in_.I32(rootId_, "the root id") || !in_.I32(headerId, "the header id") ||
      !in_.I32(major, "the major version") || !in_.I32(minor, "the minor version")) {
    return false;
  }
  if (major != 1 || minor != 0) {
    return in_.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
  }
  return true;
}

// Only `end` matters in the slot here: top-level objects and strings enter the graph and the id
// table by themselves, and the root is looked up by id at the end.
bool Parser::Records() {
  for (;;) {
    Slot slot;
    if (!Record(slot, kTop)) {
      if (!in_.Failed()) in_.Fail("the file ends before its MessageEnd record");
      return false;
    }
    if (slot.end) return true;
  }
}

// One record in `context`, after any library records in front of it.
bool Parser::Record(Slot& slot, Context context) {
  std::uint8_t type = 0;
  // Library records may stand in front of any record and yield no value, so they are consumed in a
  // loop and add nothing to the depth.
  for (;;) {
    if (in_.Remaining() == 0 && !in_.Failed()) {
      return in_.Fail(context == kTop ? "the file ends before its MessageEnd record" : "the file ends inside a record");
    }
    if (!in_.U8(type, "a record type")) return false;
    if (type != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) break;
    if (!layouts_.Library()) return false;
  }
  const std::size_t at = in_.Offset() - 1;
  // Most records are references, strings and nulls, which hold no records of their own.
  if (context != kTop && depth_ < limits_.maxDepth) {
    // At the top level or at the depth limit these types go on to the table instead, so that the
    // checks below apply to them too.
    if (type == static_cast<std::uint8_t>(RecordType::MemberReference)) return ReferenceAt(slot, at);
    if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
      slot.value = Value::Null();
      return true;
    }
    if (type == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) return String(slot, context);
  }
  if (type >= kHandlers.size() || kHandlers[type].read == nullptr) {
    const bool remoting = type == 21 || type == 22;
    return in_.Fail(remoting ? "a remoting call record (type " + std::to_string(type) + ") is not supported"
                             : "unknown record type " + std::to_string(type), at);
  }
  const RecordHandler& handler = kHandlers[type];
  if ((handler.contexts & context) == 0) {
    return in_.Fail(std::string("a ") + handler.name + " record cannot stand " + ContextName(context), at);
  }
  // Nested objects recurse through here, so this limit also bounds the use of the native stack.
  if (depth_ >= limits_.maxDepth) return in_.Fail("records are nested more than " + std::to_string(limits_.maxDepth) + " deep", at);
  ++depth_;
  type_ = static_cast<RecordType>(type);
  const bool ok = (this->*handler.read)(slot, context);
  --depth_;
  return ok;
}

bool Parser::TooManyValues() {
  return in_.Fail("the file holds more than " + std::to_string(limits_.maxValues) + " values");
}

bool Parser::CountRunNulls(std::size_t nulls, std::size_t at) {
  if (nulls <= runNullLimit_ - runNulls_) {
    runNulls_ += nulls;
    return true;
  }
  return in_.Fail("runs of nulls stand for more than " + std::to_string(runNullLimit_) + " nulls (" +
                      std::to_string(limits_.maxRunNulls) + " and one for each byte of the file)", at);
}

bool Parser::Register(std::int32_t id, Value target, std::size_t at) {
  if (!ids_.Insert(id, target)) return in_.Fail("object id " + std::to_string(id) + " is used twice", at);
  return true;
}

// Adds the object before its members or elements are read, so that records nested in it can
// already refer back to its id. `first` and `count` are still 0 at this point; Place or Commit
// sets them. Strings count towards the same limit as objects.
bool Parser::NewObject(std::int32_t id, Object object, Context context, std::uint32_t& index) {
  if (graph_.objects.size() + graph_.strings.size() >= limits_.maxObjects) {
    return in_.Fail("the file holds more than " + std::to_string(limits_.maxObjects) + " objects");
  }
  object.inlineValue = context != kTop;
  index = static_cast<std::uint32_t>(graph_.objects.size());
  graph_.objects.push_back(object);
  return Register(id, Value::ObjectAt(index), in_.Offset());
}

// Serves arrays whose elements gathered on the stack. Arrays nested in them have already cut the
// stack back to their own base, so whatever lies above `base` belongs to this object alone.
void Parser::Commit(std::uint32_t index, std::size_t base) {
  Object& object = graph_.objects[index];
  object.first = static_cast<std::uint32_t>(graph_.values.size());
  object.count = static_cast<std::uint32_t>(stack_.size() - base);
  graph_.values.insert(graph_.values.end(), stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
  stack_.resize(base);
}

// Arrays of one element type are many, and share one entry. Only the first types are
// searched, so that a file of many types costs a bounded search per array.
std::uint32_t Parser::ElementType(const TypeView& type) {
  constexpr std::size_t kSearched = 64;
  const std::size_t searched = std::min(graph_.types.size(), kSearched);
  for (std::size_t i = 0; i < searched; ++i) {
    if (type.Matches(graph_.types[i])) return static_cast<std::uint32_t>(i);
  }
  // A type that is not among the first 64 gets a new entry for each array, so equal types may have
  // different indices. Type() copies the names out of the views.
  return graph_.AddType(type.Type());
}

// References to nothing are gathered in `missing_`, for a second reading to say where the
// first of them stands.
bool Parser::Resolve() {
  for (std::size_t i = 0; unresolved_ != 0 && i < graph_.values.size(); ++i) {
    Value& value = graph_.values[i];
    if (!IsUnresolved(value)) continue;
    --unresolved_;
    const auto id = static_cast<std::int32_t>(value.index);
    if (const auto target = ids_.Find(id)) {
      value = *target;
    } else {
      // The scan goes on after a miss, so that the set ends up with all missing ids. The second
      // parse needs them all, because the order of `values` is not that of the file: a nested
      // object's values come after the places of its parent.
      missing_.insert(id);
    }
  }
  if (!missing_.empty()) return in_.Fail("references to objects that the file does not hold", 0);
  const auto root = ids_.Find(rootId_);
  // The root id follows the one-byte record type, hence position 1.
  if (!root) return in_.Fail("the root object " + std::to_string(rootId_) + " is not in the file", 1);
  graph_.root = *root;
  return true;
}

// Reads a value that has no record around it. Types of a fixed size are read as raw bits, and
// AddPrimitive decides whether they fit in the Value or go to `wide`.
bool Parser::Primitive(PrimitiveType type, Value& out) {
  if (type == PrimitiveType::Int32) {  // by far the most common
    std::int32_t value = 0;
    if (!in_.I32(value, "a primitive value")) return false;
    out = Value::Int32(value);
    return true;
  }
  if (type == PrimitiveType::Decimal) {
    std::string_view text;
    if (!in_.String(text, "a decimal")) return false;
    out = graph_.AddDecimal(text);
    return true;
  }
  std::uint64_t bits = 0;
  if (type == PrimitiveType::Char) {  // one UTF-8 encoded character, kept as its bytes
    std::uint8_t lead = 0;
    if (!in_.U8(lead, "a char")) return false;
    // The lead byte tells how many bytes follow: 0xC3 0xA9 has one after the lead and gives
    // 0xA9C3, with the lead byte lowest.
    const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (!in_.UInt(extra, bits, "a char")) return false;
    bits = lead | (bits << 8);
  } else if (!in_.UInt(FixedPrimitiveSize(static_cast<std::uint8_t>(type)), bits, "a primitive value")) {
    return false;
  }
  out = graph_.AddPrimitive(type, bits);
  return true;
}

// Members are few (maxMembers), so their places are taken before the records nested in them
// take theirs.
bool Parser::Members(std::uint32_t index, const ClassInfo& info) {
  const std::size_t count = info.memberNames.size();
  if (!CountValues(count)) return false;
  const std::uint32_t first = Place(index, count);
  for (std::size_t i = 0; i < count; ++i) {
    Value value;
    // A member declared as a primitive stands bare in the file; other members, and all members of
    // a layout without types, come as records.
    if (!info.memberTypes.empty() && info.memberTypes[i].binaryType == BinaryType::Primitive) {
      if (!Primitive(info.memberTypes[i].primitive, value)) return false;
    } else {
      Slot slot;
      if (!Record(slot, kMember)) return false;
      value = slot.value;
    }
    // Stored by index, since a nested record may have grown `values` and moved it.
    graph_.values[first + i] = value;
  }
  return true;
}

// The new places start as nulls, so a run of nulls only has to be skipped. The start is returned
// as an index because later growth may move the values.
std::uint32_t Parser::Place(std::uint32_t index, std::size_t count) {
  Object& object = graph_.objects[index];
  object.first = static_cast<std::uint32_t>(graph_.values.size());
  object.count = static_cast<std::uint32_t>(count);
  graph_.values.resize(graph_.values.size() + count);
  return object.first;
}

bool Parser::ClassRecord(Slot& slot, Context context) {
  auto info = std::make_shared<ClassInfo>();
  std::int32_t objectId = 0;
  if (!layouts_.ClassLayout(type_, *info, objectId)) return false;
  // The layout stays where it is when the pointer moves into the graph, so this reference remains
  // good after `info` is emptied.
  const ClassInfo& layout = *info;
  Object object;
  object.type = graph_.AddClass(std::move(info));
  // This is the index that NewObject is about to give the object, so nothing may be added to
  // `objects` in between.
  classOwners_.push_back(static_cast<std::uint32_t>(graph_.objects.size()));
  std::uint32_t index = 0;
  if (!NewObject(objectId, object, context, index) || !Members(index, layout)) return false;
  slot.value = Value::ObjectAt(index);
  return true;
}

bool Parser::ClassWithId(Slot& slot, Context context) {
  std::int32_t objectId = 0, metadataId = 0;
  if (!in_.I32(objectId, "an object id") || !in_.I32(metadataId, "a metadata id")) return false;
  // The metadata id is that of an object whose record declared its class.
  const auto owner = ids_.Find(metadataId);
  // The id must name the very object that declared the layout: if object 5 declared a class and
  // object 9 reused it, metadata id 5 is accepted and 9 is not. The kinds are tested first,
  // because the index of a string or the type of an array points into other pools.
  const bool declared = owner && owner->kind == Value::Kind::Object &&
                        graph_.objects[owner->index].kind == Object::Kind::Class &&
                        classOwners_[graph_.objects[owner->index].type] == owner->index;
  if (!declared) return in_.Fail("class metadata " + std::to_string(metadataId) + " is not in the file");
  Object object;
  object.type = graph_.objects[owner->index].type;
  // The graph holds the layout through a shared pointer, so it stays in place while nested records
  // add classes.
  const ClassInfo& layout = *graph_.classes[object.type];
  std::uint32_t index = 0;
  if (!NewObject(objectId, object, context, index) || !Members(index, layout)) return false;
  slot.value = Value::ObjectAt(index);
  return true;
}

bool Parser::String(Slot& slot, Context /*context*/) {
  std::int32_t id = 0;
  std::string_view text;
  const std::size_t at = in_.Offset();
  if (!in_.I32(id, "an object id") || !in_.String(text, "a string")) return false;
  if (graph_.objects.size() + graph_.strings.size() >= limits_.maxObjects) {
    return in_.Fail("the file holds more than " + std::to_string(limits_.maxObjects) + " objects");
  }
  slot.value = graph_.AddString(text);
  return Register(id, slot.value, at);
}

// An array that the bytes left could fill, one byte an element, besides the elements still
// to come of the arrays it stands in, gets its places at once: the places taken ahead never
// outnumber the bytes left. Any other is only a claim until its runs of nulls are read: its
// elements gather on the stack as they come.
bool Parser::Elements(std::uint32_t index, std::size_t count, PrimitiveType bare) {
  const std::size_t left = in_.Remaining();
  if (count <= left - std::min(claimed_, left)) return PlacedElements(index, count, bare);
  const std::size_t base = stack_.size();
  stack_.reserve(base + left);
  while (stack_.size() - base < count) {
    if (!CountValues(1)) return false;
    if (bare != PrimitiveType::Null) {
      if (!Primitive(bare, stack_.emplace_back())) return false;
      continue;
    }
    const std::size_t read = stack_.size() - base;
    Slot slot;
    if (!Record(slot, kElement)) return false;
    if (slot.nulls == 0) {
      stack_.push_back(slot.value);
      continue;
    }
    if (slot.nulls > count - read) return NullsOverrun(slot.nulls, count);
    if (!CountValues(slot.nulls - 1)) return false;
    stack_.resize(stack_.size() + slot.nulls);
  }
  Commit(index, base);
  return true;
}

bool Parser::PlacedElements(std::uint32_t index, std::size_t count, PrimitiveType bare) {
  if (!CountValues(count)) return false;
  const std::uint32_t first = Place(index, count);
  claimed_ += count;
  for (std::size_t i = 0; i < count;) {
    --claimed_;  // the element being read has its place
    Slot slot;
    if (bare != PrimitiveType::Null) {
      if (!Primitive(bare, slot.value)) return false;
    } else if (!Record(slot, kElement)) {
      return false;
    }
    if (slot.nulls > count - i) return NullsOverrun(slot.nulls, count);
    graph_.values[first + i] = slot.value;
    const std::size_t taken = slot.nulls == 0 ? 1 : slot.nulls;
    claimed_ -= taken - 1;
    i += taken;
  }
  return true;
}

bool Parser::BinaryArray(Slot& slot, Context context) {
  std::int32_t objectId = 0, rank = 0;
  std::uint8_t arrayType = 0, tag = 0;
  if (!in_.I32(objectId, "an object id") || !in_.U8(arrayType, "an array type") || !in_.Count(rank, "an array rank")) {
    return false;
  }
  if (arrayType > 5) return in_.Fail("unknown array type " + std::to_string(arrayType));
  if (rank < 1 || rank > 32) return in_.Fail("an array rank of " + std::to_string(rank));
  Object object;
  object.kind = Object::Kind::Array;
  object.rank = static_cast<std::uint8_t>(rank);
  // All lengths are added before any nested array can add its own, so those of one array stay
  // together.
  object.lengthsFirst = static_cast<std::uint32_t>(graph_.lengths.size());
  std::size_t total = 1;
  for (std::int32_t i = 0; i < rank; ++i) {
    std::int32_t length = 0;
    if (!in_.Count(length, "an array length")) return false;
    graph_.lengths.push_back(length);
    // Capped at one past the limit so that the product does not build up over as many as 32
    // lengths: with a limit of 100, 50 by 3 gives 101, which is refused below. A zero length makes
    // the total 0, and later lengths keep it there.
    total = length == 0 ? 0 : std::min(total * static_cast<std::size_t>(length), limits_.maxValues + 1);
  }
  // Array types 3 to 5 carry a lower bound for each dimension, which is read to get past it and
  // not kept.
  const bool offsets = arrayType >= 3;
  for (std::int32_t i = 0; offsets && i < rank; ++i) {
    std::int32_t lowerBound = 0;
    if (!in_.I32(lowerBound, "an array lower bound")) return false;
  }
  if (!in_.U8(tag, "an element type")) return false;
  if (tag > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return in_.Fail("unknown element type " + std::to_string(tag));
  TypeView elementType{static_cast<BinaryType>(tag), PrimitiveType::Null, {}, {}};
  if (!layouts_.AdditionalInfo(elementType)) return false;
  if (total > limits_.maxValues) return in_.Fail("an array of more than " + std::to_string(limits_.maxValues) + " elements");
  object.type = ElementType(elementType);
  // Only elements of type Primitive stand bare. A PrimitiveArray element type names a primitive
  // too, but its elements are read as records.
  const bool bare = elementType.binaryType == BinaryType::Primitive;
  std::uint32_t index = 0;
  if (!NewObject(objectId, object, context, index) ||
      !Elements(index, total, bare ? elementType.primitive : PrimitiveType::Null)) {
    return false;
  }
  slot.value = Value::ObjectAt(index);
  return true;
}

bool Parser::SinglePrimitive(Slot& slot, Context context) {
  std::int32_t objectId = 0, length = 0;
  std::uint8_t tag = 0;
  if (!in_.I32(objectId, "an object id") || !in_.Count(length, "an array length") || !in_.U8(tag, "a primitive type")) {
    return false;
  }
  if (!IsPrimitiveValueType(tag)) return in_.Fail("unknown primitive type " + std::to_string(tag), in_.Offset() - 1);
  const std::size_t size = FixedPrimitiveSize(tag);
  // A size of 0 means no fixed size and must not reach the division. With 400 bytes left, 300
  // Int32 values fail here, as 300 is more than 100, although Elements, which reckons one byte an
  // element, would start on them.
  if (size != 0 && static_cast<std::size_t>(length) > in_.Remaining() / size) {
    return in_.Fail("an array of " + std::to_string(length) + " values runs past the end (" +
                    std::to_string(in_.Remaining()) + " bytes left)");
  }
  return SingleArray(slot, context, objectId, length, {BinaryType::Primitive, static_cast<PrimitiveType>(tag), {}, {}});
}

bool Parser::SingleArray(Slot& slot, Context context, std::int32_t objectId, std::int32_t length,
                         const TypeView& elementType) {
  Object object;
  object.kind = Object::Kind::Array;
  object.rank = 1;
  object.lengthsFirst = static_cast<std::uint32_t>(graph_.lengths.size());
  graph_.lengths.push_back(length);
  object.type = ElementType(elementType);
  const bool bare = elementType.binaryType == BinaryType::Primitive;
  std::uint32_t index = 0;
  if (!NewObject(objectId, object, context, index) ||
      !Elements(index, static_cast<std::size_t>(length), bare ? elementType.primitive : PrimitiveType::Null)) {
    return false;
  }
  slot.value = Value::ObjectAt(index);
  return true;
}

bool Parser::SingleObjectOrString(Slot& slot, Context context) {
  std::int32_t objectId = 0, length = 0;
  if (!in_.I32(objectId, "an object id") || !in_.Count(length, "an array length")) return false;
  TypeView elementType;
  // `type_` must be read before SingleArray runs, as records among the elements overwrite it.
  elementType.binaryType = type_ == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
  return SingleArray(slot, context, objectId, length, elementType);
}

// A primitive in a place whose declared type does not give it, such as an Object element, brings
// its own type tag.
bool Parser::PrimitiveTyped(Slot& slot, Context /*context*/) {
  std::uint8_t tag = 0;
  if (!in_.U8(tag, "a primitive type")) return false;
  if (!IsPrimitiveValueType(tag)) return in_.Fail("unknown primitive type " + std::to_string(tag), in_.Offset() - 1);
  return Primitive(static_cast<PrimitiveType>(tag), slot.value);
}

bool Parser::Reference(Slot& slot, Context /*context*/) { return ReferenceAt(slot, in_.Offset() - 1); }

bool Parser::ReferenceAt(Slot& slot, std::size_t at) {
  std::int32_t id = 0;
  if (!in_.I32(id, "a referenced id")) return false;
  // An object read before is known now; one that follows (as most do) once the file is read.
  if (const auto target = ids_.Find(id)) {
    slot.value = *target;
    return true;
  }
  // Set only in a second parse. The set holds ids that no record of the file declares, so meeting
  // one of them here is already the error.
  if (locate_ != nullptr && locate_->contains(id)) return NoSuchObject(id, at);
  slot.value = Unresolved(id);
  // Resolve looks for marked values in `graph_.values` alone. References are allowed only as
  // members and elements, so that is where they end up.
  ++unresolved_;
  return true;
}

bool Parser::Null(Slot& slot, Context /*context*/) {
  slot.value = Value::Null();
  return true;
}

bool Parser::End(Slot& slot, Context /*context*/) {
  // Records stops at this mark, and bytes after it are not read.
  slot.end = true;
  return true;
}

bool Parser::NullMultiple(Slot& slot, Context /*context*/) {
  const std::size_t at = in_.Offset() - 1;
  if (type_ == RecordType::ObjectNullMultiple256) {
    std::uint8_t count = 0;
    if (!in_.U8(count, "a null count")) return false;
    slot.nulls = count;
  } else {
    std::int32_t count = 0;
    if (!in_.Count(count, "a null count")) return false;
    slot.nulls = static_cast<std::uint32_t>(count);
  }
  if (slot.nulls == 0) return in_.Fail("a run of zero nulls");
  return CountRunNulls(slot.nulls, at);
}

}  // namespace

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  Parser parser(bytes, limits);
  ReadResult result = parser.Run();
  // Ids go missing only when all records were read without a fault, so other errors are returned
  // as they stand.
  if (result.graph || parser.Missing().empty()) return result;
  // A reference keeps only its id until the end; reading again stops at the first reference
  // to nothing, to name the place.
  Parser locator(bytes, limits, &parser.Missing());
  // `parser` must still be alive at this point, as `locator` points to its set of missing ids.
  return locator.Run();
}

}  // namespace ADV::Nrbf
