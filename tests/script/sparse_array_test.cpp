/*
 * Checks that SparseArray takes indices from negative up to INT_MAX, reads unwritten slots as the
 * type's default and gives independent clones.
 */
#include "script/sparse_array.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace ADV::Common {
namespace {

TEST(SparseArray, UnwrittenReadsAsDefaultAndClonesAreIndependent) {
  SparseArray<int> flags;
  EXPECT_EQ(flags[0], 0);
  flags.Set(-5, 3);
  flags.Set(INT_MAX, 7);
  flags.Set(-5, 4);
  EXPECT_EQ(flags[-5], 4);
  EXPECT_EQ(flags[INT_MAX], 7);
  // Three writes leave two entries: -5 was overwritten, and reading index 0 stored nothing.
  EXPECT_EQ(flags.Store().size(), 2u);

  SparseArray<int> saved = flags.Clone();
  flags.Set(-5, 99);
  flags.Set(1, 1);
  EXPECT_EQ(saved[-5], 4);
  EXPECT_EQ(saved[1], 0);
  EXPECT_NE(saved, flags);

  SparseArray<std::string> names;
  EXPECT_EQ(names[3], "");
}

}  // namespace
}  // namespace ADV::Common
