// The record type tags of the binary format, shared by the reader and the writer.
#pragma once

#include <cstdint>

namespace ADV::Nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// Bytes of a primitive value of fixed size; 0 for Char and Decimal (variable) and for tags
// that are not primitive value types.
constexpr std::size_t FixedPrimitiveSize(std::uint8_t type) {
  constexpr std::uint8_t kSizes[19] = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8, 0, 0};
  return type < 19 ? kSizes[type] : 0;
}

constexpr bool IsPrimitiveValueType(std::uint8_t type) {
  return type == 3 || type == 5 || FixedPrimitiveSize(type) != 0;
}

}  // namespace ADV::Nrbf
