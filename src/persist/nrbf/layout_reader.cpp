/*
 * Reads library declarations and class layouts from the byte cursor, in the order in which the
 * stream stores them. ClassLayout takes the id, name and member names, then, depending on the
 * record type, the member types and the library. A library must have been declared through Library
 * before a class or member type refers to it. Each step returns false on failure and the cursor
 * keeps the first error, so callers only pass the result on.
 */
#include "persist/nrbf/layout_reader.h"

#include <utility>

namespace ADV::Nrbf {

bool LayoutReader::Library() {
  std::int32_t id = 0;
  std::string name;
  const std::size_t at = in_.Offset();
  if (!in_.I32(id, "a library id") || !in_.String(name, "a library name")) return false;
  if (!libraries_.emplace(id, std::move(name)).second) {
    return in_.Fail("library " + std::to_string(id) + " is declared twice", at);
  }
  return true;
}

// Arrays of a class name its library each time, mostly the same one: it is kept at hand.
bool LayoutReader::LibraryName(std::int32_t id, std::string_view& out) {
  // The pointer leads into the map's own entry, so entries must neither move nor be erased while
  // it is kept.
  if (lastLibrary_ != nullptr && lastLibraryId_ == id) {
    out = *lastLibrary_;
    return true;
  }
  const auto it = libraries_.find(id);
  if (it == libraries_.end()) return in_.Fail("library " + std::to_string(id) + " is not declared");
  lastLibraryId_ = id;
  lastLibrary_ = &it->second;
  out = it->second;
  return true;
}

bool LayoutReader::ClassLayout(RecordType type, ClassInfo& info, std::int32_t& objectId) {
  std::int32_t count = 0;
  if (!in_.I32(objectId, "an object id") || !in_.String(info.name, "a class name") ||
      !in_.Count(count, "a member count")) {
    return false;
  }
  // Each member name takes at least its one-byte length prefix, so a count above the bytes left
  // cannot be true. A count of 1000000 with 500 bytes left fails here, before the resize allocates
  // anything.
  if (static_cast<std::size_t>(count) > maxMembers_ || static_cast<std::size_t>(count) > in_.Remaining()) {
    return in_.Fail("class " + info.name + " declares " + std::to_string(count) + " members");
  }
  info.memberNames.resize(static_cast<std::size_t>(count));
  for (auto& name : info.memberNames) {
    if (!in_.String(name, "a member name")) return false;
  }
  const bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
  if (typed && !MemberTypes(info)) return false;
  const bool system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
  // System classes carry no library id; reading one would consume bytes of whatever follows.
  if (system) return true;
  std::int32_t libraryId = 0;
  std::string_view library;
  if (!in_.I32(libraryId, "a library id") || !LibraryName(libraryId, library)) return false;
  info.library = library;
  return true;
}

// Two passes are needed because all tags come before all details. For a primitive member and a
// class member the bytes are tag, tag, primitive type, then class name and library id.
bool LayoutReader::MemberTypes(ClassInfo& info) {
  info.memberTypes.resize(info.memberNames.size());
  for (auto& type : info.memberTypes) {
    std::uint8_t tag = 0;
    if (!in_.U8(tag, "a member type")) return false;
    if (tag > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      // U8 has already moved past the tag, so the error points one byte back.
      return in_.Fail("unknown member type " + std::to_string(tag), in_.Offset() - 1);
    }
    type.binaryType = static_cast<BinaryType>(tag);
  }
  for (auto& type : info.memberTypes) {
    TypeView view{type.binaryType, PrimitiveType::Null, {}, {}};
    if (!AdditionalInfo(view)) return false;
    type = view.Type();
  }
  return true;
}

bool LayoutReader::AdditionalInfo(TypeView& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: {
      std::uint8_t tag = 0;
      if (!in_.U8(tag, "a primitive type")) return false;
      if (!IsPrimitiveValueType(tag)) return in_.Fail("unknown primitive type " + std::to_string(tag), in_.Offset() - 1);
      type.primitive = static_cast<PrimitiveType>(tag);
      return true;
    }
    case BinaryType::SystemClass:
      return in_.String(type.className, "a class name");
    case BinaryType::Class: {
      std::int32_t libraryId = 0;
      return in_.String(type.className, "a class name") && in_.I32(libraryId, "a library id") &&
             LibraryName(libraryId, type.library);
    }
    // The remaining kinds are complete with their tag, so nothing is read for them.
    default:
      return true;
  }
}

}  // namespace ADV::Nrbf
