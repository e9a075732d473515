// The writers' id maps: an id per distinct string or object, the first one kept, through the
// growth of the table and for strings that differ only where a weak hash would not look.
#include "persist/nrbf/id_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ADV::Nrbf {
namespace {

TEST(IdMapTest, GivesEachDistinctStringOneId) {
  std::vector<std::string> texts = {"", "a", "hina_100", "hina_101", "hina_1010", "12345678", "123456789",
                                    std::string(40, 'x'), std::string(41, 'x'), "第二章", "第二章。"};
  for (int i = 0; i < 3000; ++i) texts.push_back("line " + std::to_string(i));  // past the first growths
  IdMap<std::string_view> map(4);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto [id, added] = map.Insert(texts[i], static_cast<std::int32_t>(i));
    EXPECT_TRUE(added) << texts[i];
    EXPECT_EQ(id, static_cast<std::int32_t>(i));
  }
  // The same text in other storage finds the first id and adds nothing.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string copy = texts[i];
    const auto [id, added] = map.Insert(copy, -1);
    EXPECT_FALSE(added) << texts[i];
    EXPECT_EQ(id, static_cast<std::int32_t>(i)) << texts[i];
  }
}

TEST(IdMapTest, GivesEachObjectOneId) {
  std::vector<int> objects(1000);
  IdMap<const int*> map;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_TRUE(map.Insert(&objects[i], static_cast<std::int32_t>(i)).second);
  }
  for (std::size_t i = 0; i < objects.size(); i += 7) {
    EXPECT_EQ(map.Insert(&objects[i], -1), std::make_pair(static_cast<std::int32_t>(i), false));
  }
}

}  // namespace
}  // namespace ADV::Nrbf
