// The object graph of a .NET binary-serialized file, as the reader gives it and the writer
// takes it: class objects with their class name, library and members in order, arrays,
// strings and primitives. References between objects are indices into the graph, so shared
// objects stay shared and nothing here owns another object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ADV::Nrbf {

enum class PrimitiveType : std::uint8_t {
  Null = 0,  // not a type of the format: "no primitive"
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
  String = 18,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
  StringArray = 6, PrimitiveArray = 7,
};

// How a member (or an array's elements) is declared: the type tag and its extra information.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::string library;                            // Class
  bool operator==(const MemberType&) const = default;
};

struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, String, Object };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;
  std::uint32_t index = 0;  // String (and Decimal): into Graph::strings; Object: Graph::objects
  std::uint64_t bits = 0;   // Primitive: the value's bytes, little-endian, zero-extended

  static Value Null() { return {}; }
  static Value Int32(std::int32_t v) {
    return {Kind::Primitive, PrimitiveType::Int32, 0, static_cast<std::uint32_t>(v)};
  }
  static Value Boolean(bool v) { return {Kind::Primitive, PrimitiveType::Boolean, 0, v ? 1u : 0u}; }
  static Value Primitive(PrimitiveType type, std::uint64_t bits) {
    return {Kind::Primitive, type, 0, bits};
  }
  static Value ObjectAt(std::uint32_t index) { return {Kind::Object, PrimitiveType::Null, index, 0}; }

  bool IsNull() const { return kind == Kind::Null; }
  std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
  std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
  bool AsBoolean() const { return bits != 0; }
};

// A class record's layout; objects of one class share it, and the writer writes it once.
struct ClassInfo {
  std::string name;
  std::string library;  // empty: a class of the runtime's core library
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when the file gave no types

  int MemberIndex(std::string_view member) const;  // -1 when there is no such member
};

struct Object {
  enum class Kind : std::uint8_t { Class, Array };
  Kind kind = Kind::Class;
  std::shared_ptr<const ClassInfo> classInfo;  // Class
  MemberType elementType;                      // Array
  std::vector<std::int32_t> lengths;           // Array: one per dimension
  std::vector<Value> values;                   // members in order, or elements row-major
  // Written where it is used, as .NET writes value types (a KeyValuePair), not referenced.
  bool inlineValue = false;
};

struct Graph {
  std::vector<Object> objects;
  std::vector<std::string> strings;
  Value root;

  Value AddString(std::string text);
  Value AddObject(Object object);
  const std::string& StringOf(const Value& value) const { return strings[value.index]; }
};

}  // namespace ADV::Nrbf
