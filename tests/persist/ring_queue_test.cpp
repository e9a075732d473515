// The ring queue against a plain deque, through growths that happen while the ring has
// wrapped round, which is where entries would be lost or reordered.
#include "persist/ring_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

namespace ADV::Manager {
namespace {

TEST(RingQueueTest, KeepsOrderThroughWrapsAndGrowths) {
  RingQueue<int> ring;
  std::deque<int> expected;
  int next = 0;
  // Each round pushes more than it pops, so the ring wraps and then grows while wrapped.
  for (const auto& [pushes, pops] : {std::pair{700, 600}, std::pair{900, 300}, std::pair{1500, 1400},
                                     std::pair{3000, 100}, std::pair{0, 3700}}) {
    for (int i = 0; i < pushes; ++i) {
      ring.Push(next);
      expected.push_back(next++);
      ASSERT_EQ(ring.Back(), expected.back());
    }
    for (int i = 0; i < pops; ++i) {
      ASSERT_EQ(ring.At(0), expected.front());
      ASSERT_EQ(ring.Pop(), expected.front());
      expected.pop_front();
    }
    ASSERT_EQ(ring.Size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); k += 97) ASSERT_EQ(ring.At(k), expected[k]);
  }
  EXPECT_TRUE(ring.Empty());
}

}  // namespace
}  // namespace ADV::Manager
