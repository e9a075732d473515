/*
 * Turns the calls of an encoder into tagged records at the end of one growing buffer, where every
 * write claims its bytes through Take. Order matters: LayoutLibraries or ElementLibrary must run
 * before ClassStart or ArrayStart, which look up the library ids by name and throw when one is
 * absent. Objects, strings and libraries draw on one id counter, while values written in place
 * count down on their own. Finish closes the file and gives the buffer away.
 */
#include "persist/nrbf/record_writer.h"

#include <algorithm>
#include <cstring>

#include "persist/nrbf/record_type.h"

namespace ADV::Nrbf {

// The inline paths of the header write these three tags as plain numbers, so renumbering the enum
// must fail here.
static_assert(static_cast<std::uint8_t>(RecordType::ClassWithId) == 1 &&
              static_cast<std::uint8_t>(RecordType::MemberReference) == 9 &&
              static_cast<std::uint8_t>(RecordType::ObjectNull) == 10);

RecordWriter::RecordWriter(std::size_t expectedBytes) { bytes_.reserve(std::max<std::size_t>(expectedBytes, 64)); }

// Opens up to 1 MiB more of the reserve, or whatever `count` needs. With 3 MiB reserved, small
// writes open 1, 2, then 3 MiB without a copy; the next one moves the buffer, which invalidates
// pointers from an earlier Take.
void RecordWriter::Grow(std::size_t count) {
  constexpr std::size_t kStep = std::size_t{1} << 20;
  bytes_.resize(std::max(size_ + count, std::min(bytes_.size() + kStep, std::max(bytes_.capacity(), kStep))));
}

// The length goes first, seven bits to a byte, low bits first, with the top bit set while more
// follow: 300 becomes AC 02. Empty text still gets its zero length byte.
void RecordWriter::Text(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  do {
    const auto low = static_cast<std::uint8_t>(length & 0x7F);
    length >>= 7;
    U8(length != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
  } while (length != 0);
  if (!text.empty()) std::memcpy(Take(text.size()), text.data(), text.size());
}

void RecordWriter::Header(std::int32_t rootId) {
  U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
  I32(rootId);
  I32(-1);
  I32(1);
  I32(0);
}

std::vector<std::uint8_t> RecordWriter::Finish() && {
  U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
  // Cuts off the bytes that Grow opened but nothing filled.
  bytes_.resize(size_);
  return std::move(bytes_);
}

void RecordWriter::Mark(std::vector<std::uint8_t>& flags, std::uint32_t key) {
  if (key >= flags.size()) flags.resize(key + 1, 0);
  flags[key] = 1;
}

// A library named once is known from then on, so each layout is looked at once.
void RecordWriter::ScanLayout(std::uint32_t key, const ClassInfo& info) {
  Mark(layoutsScanned_, key);
  Library(info.library);
  for (const auto& type : info.memberTypes) Library(type.library);
}

void RecordWriter::ScanElement(std::uint32_t key, const MemberType& element) {
  Mark(elementsScanned_, key);
  Library(element.library);
}

void RecordWriter::Library(const std::string& name) {
  // An empty name stands for a system type, which has no library record.
  if (name.empty() || libraryIds_.contains(name)) return;
  const std::int32_t id = nextId_++;
  libraryIds_.emplace(name, id);
  U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
  I32(id);
  Text(name);
}

void RecordWriter::ClassHeader(std::uint32_t key, const ClassInfo& info, std::int32_t id) {
  if (key >= layoutIds_.size()) layoutIds_.resize(key + 1, 0);
  // Later objects of this layout name this record's id instead of repeating the layout.
  layoutIds_[key] = id;
  // A class without members counts as typed, since it has no types to lack; only names without
  // types give the untyped records.
  const bool typed = !info.memberTypes.empty() || info.memberNames.empty();
  const bool system = info.library.empty();
  const RecordType type = system ? (typed ? RecordType::SystemClassWithMembersAndTypes : RecordType::SystemClassWithMembers)
                                 : (typed ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers);
  U8(static_cast<std::uint8_t>(type));
  I32(id);
  Text(info.name);
  I32(static_cast<std::int32_t>(info.memberNames.size()));
  for (const auto& name : info.memberNames) Text(name);
  if (typed) {
    for (const auto& member : info.memberTypes) U8(static_cast<std::uint8_t>(member.binaryType));
    // All type tags come before the first extra information, hence a second pass over the members.
    for (const auto& member : info.memberTypes) {
      AdditionalInfo(member, member.binaryType == BinaryType::Class ? libraryIds_.at(member.library) : 0);
    }
  }
  if (!system) I32(libraryIds_.at(info.library));
}

// `libraryId`: of the library of a Class type.
void RecordWriter::AdditionalInfo(const MemberType& type, std::int32_t libraryId) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      U8(static_cast<std::uint8_t>(type.primitive));
      break;
    case BinaryType::SystemClass:
      Text(type.className);
      break;
    case BinaryType::Class:
      Text(type.className);
      I32(libraryId);
      break;
    default:
      break;
  }
}

bool RecordWriter::ArrayStart(std::uint32_t elementKey, const MemberType& element,
                              std::span<const std::int32_t> lengths, std::int32_t id) {
  const bool single = lengths.size() == 1;
  const auto length = single ? lengths[0] : 0;
  if (single && element.binaryType == BinaryType::Primitive) {
    U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    I32(id);
    I32(length);
    U8(static_cast<std::uint8_t>(element.primitive));
    return true;
  }
  // These elements follow as full records, so the caller must not write them bare.
  if (single && (element.binaryType == BinaryType::String || element.binaryType == BinaryType::Object)) {
    U8(static_cast<std::uint8_t>(element.binaryType == BinaryType::String ? RecordType::ArraySingleString
                                                                          : RecordType::ArraySingleObject));
    I32(id);
    I32(length);
    return false;
  }
  U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
  I32(id);
  U8(single ? 0 : 2);  // single or rectangular
  I32(static_cast<std::int32_t>(lengths.size()));
  for (const auto dimension : lengths) I32(dimension);
  // The type with its class name and library is the same for every array of the type.
  if (elementKey >= elementTypeBytes_.size()) elementTypeBytes_.resize(elementKey + 1);
  std::string& typeBytes = elementTypeBytes_[elementKey];
  // The bytes hold at least the type tag once filled, so empty means not yet written.
  if (typeBytes.empty()) {
    // An offset, not a pointer, because the writes below may move the buffer.
    const std::size_t start = size_;
    U8(static_cast<std::uint8_t>(element.binaryType));
    AdditionalInfo(element, element.binaryType == BinaryType::Class ? libraryIds_.at(element.library) : 0);
    typeBytes.assign(reinterpret_cast<const char*>(bytes_.data() + start), size_ - start);
  } else {
    std::memcpy(Take(typeBytes.size()), typeBytes.data(), typeBytes.size());
  }
  // Reached with primitives only when the array is not one-dimensional; their elements are bare
  // here too.
  return element.binaryType == BinaryType::Primitive;
}

void RecordWriter::Bare(PrimitiveType type, std::uint64_t bits, std::string_view decimal) {
  if (type == PrimitiveType::Decimal) {
    Text(decimal);
  } else if (type == PrimitiveType::Char) {
    // The bits hold the character's UTF-8 bytes, lead byte lowest, and the lead gives the count:
    // for A9C3 it is C3, so two bytes go out, C3 then A9.
    const auto lead = static_cast<std::uint8_t>(bits);
    UInt(bits, lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
  } else {
    UInt(bits, FixedPrimitiveSize(static_cast<std::uint8_t>(type)));
  }
}

void RecordWriter::TypedPrimitive(PrimitiveType type, std::uint64_t bits, std::string_view decimal) {
  U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
  U8(static_cast<std::uint8_t>(type));
  Bare(type, bits, decimal);
}

void RecordWriter::Nulls(std::size_t run) {
  if (run == 1) {
    Null();
  } else if (run < 256) {
    U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
    U8(static_cast<std::uint8_t>(run));
  } else {
    U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
    I32(static_cast<std::int32_t>(run));
  }
}

void RecordWriter::String(std::string_view text) {
  // The next id is only offered here and used up below if the text is new, so a repeated string
  // leaves no gap in the ids.
  const auto [id, added] = stringIds_.Insert(text, nextId_);
  if (!added) {
    Reference(id);
    return;
  }
  U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  I32(nextId_++);
  Text(text);
}

}  // namespace ADV::Nrbf
