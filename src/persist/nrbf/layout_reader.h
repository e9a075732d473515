// Reads what records say about types: the libraries, the layouts of class records (name,
// member names, member types) and the type information of members and array elements. Names
// of libraries that were never declared, unknown type tags and member counts past the limit
// are errors of the cursor, as every other fault of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "persist/nrbf/byte_cursor.h"
#include "persist/nrbf/nrbf_graph.h"
#include "persist/nrbf/record_type.h"

namespace ADV::Nrbf {

// A type tag and its extra information, with the names as the file or the library table has
// them: arrays are many and their element types few, so nothing is copied to compare them.
struct TypeView {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
  std::string_view className;
  std::string_view library;

  bool Matches(const MemberType& type) const {
    return type.binaryType == binaryType && type.primitive == primitive && type.className == className &&
           type.library == library;
  }
  MemberType Type() const { return {binaryType, primitive, std::string(className), std::string(library)}; }
};

class LayoutReader {
 public:
  LayoutReader(ByteCursor& in, std::size_t maxMembers) : in_(in), maxMembers_(maxMembers) {}

  // A library record, after its type tag.
  bool Library();
  // The layout of a class record of `type` and the object id it gives, after the type tag.
  bool ClassLayout(RecordType type, ClassInfo& info, std::int32_t& objectId);
  // The extra information that follows a type tag: `type.binaryType` is set.
  bool AdditionalInfo(TypeView& type);

 private:
  bool MemberTypes(ClassInfo& info);
  bool LibraryName(std::int32_t id, std::string_view& out);

  ByteCursor& in_;
  std::size_t maxMembers_;
  std::unordered_map<std::int32_t, std::string> libraries_;  // nodes stay put as it grows
  std::int32_t lastLibraryId_ = 0;
  const std::string* lastLibrary_ = nullptr;
};

}  // namespace ADV::Nrbf
