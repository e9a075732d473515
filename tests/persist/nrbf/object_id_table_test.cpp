// The reader's table of ids: ids counted up or down from the writers' start are kept in
// arrays, any other id in a map; every id is found as what it was given and taken only once.
#include "persist/nrbf/object_id_table.h"

#include <gtest/gtest.h>

#include <climits>

namespace ADV::Nrbf {
namespace {

Value StringAt(std::uint32_t index) { return {Value::Kind::String, PrimitiveType::String, index}; }

TEST(ObjectIdTableTest, FindsEveryIdAsItWasGivenAndTakesItOnce) {
  struct Case {
    const char* name;
    std::int32_t id;
    Value target;
  };
  const std::vector<Case> cases = {
      {"the first id", 1, Value::ObjectAt(0)},
      {"an id further on", 900, StringAt(3)},
      {"the last id the file size allows", 1000, Value::ObjectAt(7)},
      {"an id past the file size", 1001, StringAt(8)},
      {"a value written in place", -1, Value::ObjectAt(9)},
      {"another one", -1000, StringAt(10)},
      {"a negative id past the file size", -5000, Value::ObjectAt(11)},
      {"zero", 0, Value::ObjectAt(12)},
      {"the largest id", INT32_MAX, StringAt(13)},
      {"the smallest id", INT32_MIN, Value::ObjectAt(14)},
  };
  ObjectIdTable table(1000);
  for (const Case& c : cases) EXPECT_TRUE(table.Insert(c.id, c.target)) << c.name;
  for (const Case& c : cases) {
    const auto found = table.Find(c.id);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->kind, c.target.kind) << c.name;
    EXPECT_EQ(found->index, c.target.index) << c.name;
    EXPECT_FALSE(table.Insert(c.id, Value::ObjectAt(99))) << c.name << " taken twice";
    EXPECT_EQ(table.Find(c.id)->index, c.target.index) << c.name << " kept its first object";
  }
  for (const std::int32_t absent : {2, 999, 1002, -2, -4999, INT32_MAX - 1}) {
    EXPECT_FALSE(table.Find(absent)) << absent;
  }
}

}  // namespace
}  // namespace ADV::Nrbf
