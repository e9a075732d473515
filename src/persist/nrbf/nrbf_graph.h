// The object graph of a .NET binary-serialized file, as the reader gives it and the writer
// takes it: class objects with their class name, library and members in order, arrays,
// strings and primitives. References between objects are indices into the graph, so shared
// objects stay shared and nothing here owns another object. A save file holds hundreds of
// thousands of small objects, so they keep their values, lengths and characters in pools of
// the graph and refer to one shared layout per class: building or reading one allocates little.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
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

// Eight bytes, as a full save file holds millions: a primitive of up to four bytes is kept
// here, a wider one in Graph::wide.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, String, Object };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;
  // String: into Graph::strings; Object: into Graph::objects. Primitive: its bytes,
  // little-endian, zero-extended; for a primitive of eight bytes the index of them in
  // Graph::wide, for a Decimal the index of its text in Graph::strings.
  std::uint32_t index = 0;

  static Value Null() { return {}; }
  static Value Int32(std::int32_t v) { return {Kind::Primitive, PrimitiveType::Int32, static_cast<std::uint32_t>(v)}; }
  static Value Boolean(bool v) { return {Kind::Primitive, PrimitiveType::Boolean, v ? 1u : 0u}; }
  static Value ObjectAt(std::uint32_t index) { return {Kind::Object, PrimitiveType::Null, index}; }
  static bool IsWide(PrimitiveType type) {
    return type == PrimitiveType::Double || type == PrimitiveType::Int64 || type == PrimitiveType::TimeSpan ||
           type == PrimitiveType::DateTime || type == PrimitiveType::UInt64;
  }

  bool IsNull() const { return kind == Kind::Null; }
  std::int32_t AsInt32() const { return static_cast<std::int32_t>(index); }
  bool AsBoolean() const { return index != 0; }
};

// A class record's layout; objects of one class share it, and the writer writes it once.
struct ClassInfo {
  std::string name;
  std::string library;  // empty: a class of the runtime's core library
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when the file gave no types

  int MemberIndex(std::string_view member) const;  // -1 when there is no such member
};

// A class object or an array. Its members (in order) or elements (row-major) are `count`
// values of Graph::values from `first`; an array's lengths are `rank` entries of
// Graph::lengths from `lengthsFirst`.
struct Object {
  enum class Kind : std::uint8_t { Class, Array };
  Kind kind = Kind::Class;
  // Written where it is used, as .NET writes value types (a KeyValuePair), not referenced.
  bool inlineValue = false;
  std::uint8_t rank = 0;
  std::uint32_t type = 0;  // Class: into Graph::classes; Array: its element type, into Graph::types
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t lengthsFirst = 0;
};

// Where a string's characters stand in Graph::text.
struct TextSpan {
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct Graph {
  std::vector<Object> objects;
  std::vector<Value> values;
  std::vector<std::int32_t> lengths;
  std::vector<std::shared_ptr<const ClassInfo>> classes;
  std::vector<MemberType> types;
  std::vector<TextSpan> strings;
  std::string text;
  std::vector<std::uint64_t> wide;  // primitives of eight bytes
  Value root;

  std::uint32_t AddClass(std::shared_ptr<const ClassInfo> info);
  std::uint32_t AddType(MemberType type);
  Value AddString(std::string_view characters);
  // Any primitive but a Decimal, which is text.
  Value AddPrimitive(PrimitiveType type, std::uint64_t bits);
  Value AddDecimal(std::string_view digits);
  // `members` may be values of this graph.
  Value AddClassObject(std::uint32_t classIndex, std::span<const Value> members, bool inlineValue = false);
  Value AddClassObject(std::uint32_t classIndex, std::initializer_list<Value> members, bool inlineValue = false) {
    return AddClassObject(classIndex, std::span(members.begin(), members.size()), inlineValue);
  }
  Value AddArray(std::uint32_t typeIndex, std::span<const std::int32_t> dimensions, std::span<const Value> elements);
  Value AddArray(std::uint32_t typeIndex, std::initializer_list<std::int32_t> dimensions,
                 std::span<const Value> elements) {
    return AddArray(typeIndex, std::span(dimensions.begin(), dimensions.size()), elements);
  }
  // A one-dimensional array of `length` nulls, for elements that are set once they exist.
  Value AddArray(std::uint32_t typeIndex, std::int32_t length);

  std::string_view StringOf(const Value& value) const {
    const TextSpan& span = strings[value.index];
    return std::string_view(text).substr(span.offset, span.size);
  }
  const Object& ObjectOf(const Value& value) const { return objects[value.index]; }
  // The bytes of a primitive other than a Decimal.
  std::uint64_t BitsOf(const Value& value) const { return Value::IsWide(value.primitive) ? wide[value.index] : value.index; }
  const ClassInfo& ClassOf(const Object& object) const { return *classes[object.type]; }
  const MemberType& ElementTypeOf(const Object& object) const { return types[object.type]; }
  // Valid until the next value is added.
  std::span<const Value> ValuesOf(const Object& object) const { return {values.data() + object.first, object.count}; }
  std::span<Value> ValuesOf(const Object& object) { return {values.data() + object.first, object.count}; }
  std::span<const std::int32_t> LengthsOf(const Object& object) const {
    return {lengths.data() + object.lengthsFirst, object.rank};
  }
};

}  // namespace ADV::Nrbf
