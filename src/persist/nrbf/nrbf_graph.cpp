/*
 * Fills the pools of a Graph by appending, and hands back the index or Value by which later calls
 * name what was added. A class or element type goes in first, since its objects carry the index.
 * Values and lengths go in ahead of the object that points to them, whose start positions are the
 * pool sizes before the append. A small primitive needs no pool and travels inside its Value.
 */
#include "persist/nrbf/nrbf_graph.h"

#include <functional>
#include <utility>

namespace ADV::Nrbf {
namespace {

// Appends `source` to `pool` and returns where it starts; `source` may lie in `pool` itself,
// which growing would otherwise pull from under it.
std::uint32_t Append(std::vector<Value>& pool, std::span<const Value> source) {
  const auto first = static_cast<std::uint32_t>(pool.size());
  const Value* begin = pool.data();
  // std::less orders pointers into unrelated arrays, which the plain operator leaves unspecified.
  const std::less<const Value*> before;
  if (!source.empty() && !before(source.data(), begin) && before(source.data(), begin + pool.size())) {
    const auto from = static_cast<std::size_t>(source.data() - begin);
    // The position survives the growth where the span would not, and the reserve keeps push_back
    // from moving the pool while it copies out of it.
    pool.reserve(pool.size() + source.size());
    for (std::size_t i = 0; i < source.size(); ++i) pool.push_back(pool[from + i]);
  } else {
    pool.insert(pool.end(), source.begin(), source.end());
  }
  return first;
}

}  // namespace

int ClassInfo::MemberIndex(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

std::uint32_t Graph::AddClass(std::shared_ptr<const ClassInfo> info) {
  classes.push_back(std::move(info));
  return static_cast<std::uint32_t>(classes.size() - 1);
}

std::uint32_t Graph::AddType(MemberType type) {
  types.push_back(std::move(type));
  return static_cast<std::uint32_t>(types.size() - 1);
}

Value Graph::AddString(std::string_view characters) {
  strings.push_back({text.size(), characters.size()});
  text.append(characters);
  return {Value::Kind::String, PrimitiveType::String, static_cast<std::uint32_t>(strings.size() - 1)};
}

Value Graph::AddPrimitive(PrimitiveType type, std::uint64_t bits) {
  // An Int32 of 7 comes back with index 7; an Int64 of 7 goes into `wide` and comes back with its
  // position there.
  if (!Value::IsWide(type)) return {Value::Kind::Primitive, type, static_cast<std::uint32_t>(bits)};
  wide.push_back(bits);
  return {Value::Kind::Primitive, type, static_cast<std::uint32_t>(wide.size() - 1)};
}

Value Graph::AddDecimal(std::string_view digits) {
  // The text shares the `strings` pool, so the Value is a primitive whose index StringOf can
  // resolve.
  return {Value::Kind::Primitive, PrimitiveType::Decimal, AddString(digits).index};
}

Value Graph::AddClassObject(std::uint32_t classIndex, std::span<const Value> members, bool inlineValue) {
  Object object;
  object.inlineValue = inlineValue;
  object.type = classIndex;
  object.count = static_cast<std::uint32_t>(members.size());
  object.first = Append(values, members);
  objects.push_back(object);
  return Value::ObjectAt(static_cast<std::uint32_t>(objects.size() - 1));
}

Value Graph::AddArray(std::uint32_t typeIndex, std::span<const std::int32_t> dimensions,
                      std::span<const Value> elements) {
  Object object;
  object.kind = Object::Kind::Array;
  object.type = typeIndex;
  object.rank = static_cast<std::uint8_t>(dimensions.size());
  object.lengthsFirst = static_cast<std::uint32_t>(lengths.size());
  // The product of `dimensions` must equal the number of `elements`: lengths 2 and 3 go with 6
  // values.
  lengths.insert(lengths.end(), dimensions.begin(), dimensions.end());
  object.count = static_cast<std::uint32_t>(elements.size());
  object.first = Append(values, elements);
  objects.push_back(object);
  return Value::ObjectAt(static_cast<std::uint32_t>(objects.size() - 1));
}

Value Graph::AddArray(std::uint32_t typeIndex, std::int32_t length) {
  Object object;
  object.kind = Object::Kind::Array;
  object.type = typeIndex;
  object.rank = 1;
  object.lengthsFirst = static_cast<std::uint32_t>(lengths.size());
  lengths.push_back(length);
  // A negative length must not get here: as unsigned, -1 would become 4294967295.
  object.count = static_cast<std::uint32_t>(length);
  object.first = static_cast<std::uint32_t>(values.size());
  values.resize(values.size() + object.count);
  objects.push_back(object);
  return Value::ObjectAt(static_cast<std::uint32_t>(objects.size() - 1));
}

}  // namespace ADV::Nrbf
