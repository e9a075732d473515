// Every record of the format through the writer and back through the reader, and hand-made
// files with the records our writer does not choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "graph_text.h"
#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"

namespace ADV::Nrbf {
namespace {

using Testing::GraphText;

// An empty `types` makes an untyped layout. Otherwise it needs one entry per member name, in the
// same order, since both lists are read by the same index.
std::shared_ptr<ClassInfo> Class(std::string name, std::string library, std::vector<std::string> members,
                                 std::vector<MemberType> types) {
  auto info = std::make_shared<ClassInfo>();
  info->name = std::move(name);
  info->library = std::move(library);
  info->memberNames = std::move(members);
  info->memberTypes = std::move(types);
  return info;
}

// Objects of one layout share its entry in the graph, as the reader gives them.
Value AddClass(Graph& g, const std::shared_ptr<const ClassInfo>& info, const std::vector<Value>& values,
               bool inlineValue = false) {
  // Layouts are matched by pointer, not by content, so a test that wants two objects to share a
  // layout must pass the same `info` to both calls.
  const auto known = std::find(g.classes.begin(), g.classes.end(), info);
  const auto index = known != g.classes.end() ? static_cast<std::uint32_t>(known - g.classes.begin()) : g.AddClass(info);
  return g.AddClassObject(index, values, inlineValue);
}

// `lengths` has one entry per dimension, while `values` is flat and needs as many elements as the
// product of the lengths.
Value AddArray(Graph& g, MemberType element, const std::vector<std::int32_t>& lengths, const std::vector<Value>& values) {
  return g.AddArray(g.AddType(std::move(element)), lengths, values);
}

const MemberType kInt{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
const MemberType kString{BinaryType::String, PrimitiveType::Null, {}, {}};
const MemberType kObject{BinaryType::Object, PrimitiveType::Null, {}, {}};

// Each case holds a function that builds its graph and not the graph itself, so nothing is built
// until the test runs it.
struct Case {
  const char* name;
  std::function<Graph()> make;
};

const std::vector<Case> kCases = {
    {"system class with typed primitive and string members", [] {
       // Names, types and values are three lists of seven in the same order. ~0ull is the bit
       // pattern of -1 as an Int64, and the last member is a null where the layout says string.
       Graph g;
       auto info = Class("Sys.Point", "", {"i", "b", "l", "d", "t", "s", "n"},
                         {kInt, {BinaryType::Primitive, PrimitiveType::Boolean, {}, {}},
                          {BinaryType::Primitive, PrimitiveType::Int64, {}, {}},
                          {BinaryType::Primitive, PrimitiveType::Double, {}, {}},
                          {BinaryType::Primitive, PrimitiveType::DateTime, {}, {}}, kString, kString});
       g.root = AddClass(g, info, {Value::Int32(-5), Value::Boolean(true), g.AddPrimitive(PrimitiveType::Int64, ~0ull),
                                   g.AddPrimitive(PrimitiveType::Double, 0x400921FB54442D18ull),
                                   g.AddPrimitive(PrimitiveType::DateTime, (2ull << 62) | 12345), g.AddString("日本語"),
                                   Value::Null()});
       return g;
     }},
    {"library classes, a layout used twice, references and an object array", [] {
       // `second` is reached both through `first` and as an element of its own. GraphText numbers
       // the array 0, `first` 1 and `second` 2, then prints the remaining elements as #2 and #1,
       // so a copy that duplicated an object would differ.
       Graph g;
       auto info = Class("Game.Item", "Game, Version=1.0", {"name", "next"},
                         {kString, {BinaryType::Class, PrimitiveType::Null, "Game.Item", "Game, Version=1.0"}});
       const Value second = AddClass(g, info, {g.AddString("b"), Value::Null()});
       const Value first = AddClass(g, info, {g.AddString("a"), second});
       g.root = AddArray(g, kObject, {3}, {first, second, first});
       return g;
     }},
    {"untyped members carry typed primitives", [] {
       // Neither layout states member types, so the kind of each primitive has to travel with its
       // value. 1ull << 63 sets only the top bit, which would turn negative if the value were read
       // as signed.
       Graph g;
       auto inner = Class("Lib.Inner", "Lib", {"x"}, {});
       const Value child = AddClass(g, inner, {g.AddPrimitive(PrimitiveType::Int16, 0xFFFF)});
       auto outer = Class("Sys.Outer", "", {"a", "b", "c"}, {});
       g.root = AddClass(g, outer, {g.AddPrimitive(PrimitiveType::UInt64, 1ull << 63), child, g.AddString("s")});
       return g;
     }},
    {"runs of nulls of one, a few and many", [] {
       // Of the 305 values only those at 1 and 5 are strings. That leaves nulls in runs of one,
       // three and 299, the last too long for a count held in one byte.
       Graph g;
       std::vector<Value> values(1 + 3 + 300 + 1, Value::Null());
       values[1] = g.AddString("x");
       values[5] = g.AddString("y");
       g.root = AddArray(g, kObject, {static_cast<std::int32_t>(values.size())}, values);
       return g;
     }},
    {"string array with a repeated string", [] {
       // The same text is added twice as separate strings, and an empty string stands next to a
       // null so that the two cannot be confused.
       Graph g;
       g.root = AddArray(g, kString, {4}, {g.AddString("same"), Value::Null(), g.AddString("same"), g.AddString("")});
       return g;
     }},
    {"primitive arrays of fixed and variable size", [] {
       // Int32 and Byte elements have a fixed width, while Char and Decimal elements vary in
       // length. The decimal is compared as text, so its trailing zero has to survive.
       Graph g;
       auto holder = Class("Sys.Arrays", "", {"ints", "bytes", "chars", "decimals"},
                           {{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, {}},
                            {BinaryType::PrimitiveArray, PrimitiveType::Byte, {}, {}},
                            {BinaryType::PrimitiveArray, PrimitiveType::Char, {}, {}},
                            {BinaryType::PrimitiveArray, PrimitiveType::Decimal, {}, {}}});
       const auto prim = [](PrimitiveType t) { return MemberType{BinaryType::Primitive, t, {}, {}}; };
       const Value decimal = g.AddDecimal("-12.50");
       g.root = AddClass(g, holder,
                         {AddArray(g, prim(PrimitiveType::Int32), {2}, {Value::Int32(7), Value::Int32(-1)}),
                          AddArray(g, prim(PrimitiveType::Byte), {1}, {g.AddPrimitive(PrimitiveType::Byte, 255)}),
                          AddArray(g, prim(PrimitiveType::Char), {2},
                                   {g.AddPrimitive(PrimitiveType::Char, 'A'), g.AddPrimitive(PrimitiveType::Char, 0x82E3E3)}),
                          AddArray(g, prim(PrimitiveType::Decimal), {1}, {decimal})});
       return g;
     }},
    {"rectangular array and an array of a class", [] {
       // The 2 by 3 grid is filled with 0 to 5, so a changed order of elements would show. Both
       // arrays hang on members declared only as Object, so their element types must come from the
       // array records.
       Graph g;
       auto info = Class("Game.Cell", "Game", {"v"}, {kInt});
       const Value cell = AddClass(g, info, {Value::Int32(1)});
       const Value cells = AddArray(g, {BinaryType::Class, PrimitiveType::Null, "Game.Cell", "Game"}, {2}, {cell, Value::Null()});
       std::vector<Value> grid;
       for (int i = 0; i < 6; ++i) grid.push_back(Value::Int32(i));
       const Value rect = AddArray(g, kInt, {2, 3}, grid);
       auto holder = Class("Sys.Holder", "", {"cells", "grid"}, {kObject, kObject});
       g.root = AddClass(g, holder, {cells, rect});
       return g;
     }},
    {"a reference back to an object that refers on, without a cycle", [] {
       // `holder` is the first element and `other` refers back to it, while `holder` itself refers
       // on to `leaf`. A check that took every reference to an earlier object for a cycle would
       // refuse this graph.
       Graph g;
       auto node = Class("Sys.Node", "", {"next"}, {kObject});
       const Value leaf = AddClass(g, node, {Value::Null()});
       const Value holder = AddClass(g, node, {leaf});
       const Value other = AddClass(g, node, {holder});
       g.root = AddArray(g, kObject, {2}, {holder, other});
       return g;
     }},
    {"value types written in place", [] {
       Graph g;
       auto pair = Class("Sys.Pair", "", {"key", "value"}, {kInt, kString});
       std::vector<Value> pairs;
       // The last argument marks each pair as written inside the array and not referred to by id.
       // GraphText prints that mark, so a pair read back as an ordinary object would fail the
       // comparison.
       for (int i = 0; i < 3; ++i) pairs.push_back(AddClass(g, pair, {Value::Int32(i), g.AddString("v")}, true));
       g.root = AddArray(g, {BinaryType::SystemClass, PrimitiveType::Null, "Sys.Pair", {}}, {3}, pairs);
       return g;
     }},
};

// The graphs are compared as text because the reader may place objects in another order than the
// test made them.
TEST(NrbfRecordsTest, EveryRecordSurvivesWritingAndReading) {
  for (const Case& c : kCases) {
    const Graph graph = c.make();
    const auto bytes = Write(graph);
    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read.graph) << c.name << ": " << read.error;
    EXPECT_EQ(GraphText(*read.graph), GraphText(graph)) << c.name;
    // Writing what was read gives the same bytes: nothing is lost or reordered.
    EXPECT_EQ(Write(*read.graph), bytes) << c.name;
  }
}

// Records that only other writers use: a jagged array with lower bounds, a string at the root.
TEST(NrbfRecordsTest, ReadsRecordsOurWriterDoesNotChoose) {
  // The array claims to start at index 5, but ValuesOf counts from zero all the same: the elements
  // 9 and 8 are at 0 and 1.
  const std::vector<std::uint8_t> offsetArray = {
      0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  // header, root 1
      0x07, 1, 0, 0, 0, 3, 1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0,             // single with offset: length 2, from 5
      0x00, 0x08, 9, 0, 0, 0, 8, 0, 0, 0,                                 // Int32 elements 9, 8
      0x0B};
  const ReadResult read = Read(offsetArray);
  ASSERT_TRUE(read.graph) << read.error;
  const auto elements = read.graph->ValuesOf(read.graph->ObjectOf(read.graph->root));
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[1].AsInt32(), 8);

  // Here the root is the string itself, with no class or array around it, so the root id has to
  // resolve to a string record.
  Graph text;
  text.root = text.AddString("root");
  const ReadResult readText = Read(Write(text));
  ASSERT_TRUE(readText.graph) << readText.error;
  EXPECT_EQ(readText.graph->StringOf(readText.graph->root), "root");
}

}  // namespace
}  // namespace ADV::Nrbf
