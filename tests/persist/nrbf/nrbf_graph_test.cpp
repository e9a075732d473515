// The graph's pools: an object made from values of the graph itself keeps them while the
// pool grows under it, and an array made for filling starts as nulls of its length.
#include "persist/nrbf/nrbf_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ADV::Nrbf {
namespace {

TEST(NrbfGraphTest, AnObjectMadeFromTheGraphsOwnValuesKeepsThem) {
  Graph graph;
  const std::uint32_t layout = graph.AddClass(std::make_shared<ClassInfo>());
  std::vector<Value> members;
  for (int i = 0; i < 64; ++i) members.push_back(Value::Int32(i));
  const Value original = graph.AddClassObject(layout, members);
  for (int copy = 0; copy < 20; ++copy) {  // each copy doubles the pool past its capacity sooner or later
    const Value last = graph.AddClassObject(layout, graph.ValuesOf(graph.ObjectOf(original)));
    const auto values = graph.ValuesOf(graph.ObjectOf(last));
    ASSERT_EQ(values.size(), members.size());
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i].AsInt32(), static_cast<int>(i)) << copy;
  }
}

TEST(NrbfGraphTest, AnArrayToFillStartsAsNullsOfItsLength) {
  Graph graph;
  const std::uint32_t type = graph.AddType({BinaryType::String, PrimitiveType::Null, {}, {}});
  const Value array = graph.AddArray(type, 3);
  graph.ValuesOf(graph.ObjectOf(array))[1] = graph.AddString("b");
  const Object& object = graph.ObjectOf(array);
  ASSERT_EQ(graph.LengthsOf(object).size(), 1u);
  EXPECT_EQ(graph.LengthsOf(object)[0], 3);
  const auto values = graph.ValuesOf(object);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_TRUE(values[0].IsNull());
  EXPECT_EQ(graph.StringOf(values[1]), "b");
  EXPECT_TRUE(values[2].IsNull());
}

}  // namespace
}  // namespace ADV::Nrbf
