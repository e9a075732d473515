/*
 * Pins down how TransformExtension::GetChildren walks a node: by index, asking ChildCount before
 * each step and GetChild for the element. Node counts those questions, and the tests change its
 * children in mid-walk to show which changes the walk notices.
 */
#include "engine/core/transform_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ADV::Common {
namespace {

// A UI element as far as the walk needs one.
struct Node {
  std::vector<std::string> children;
  int countReads = 0;
  int ChildCount() {
    ++countReads;
    return static_cast<int>(children.size());
  }
  const std::string& GetChild(int index) const { return children[static_cast<std::size_t>(index)]; }
};

TEST(TransformExtensionGetChildren, ElementWithoutChildrenYieldsNothing) {
  Node empty;
  int seen = 0;
  for (const std::string& child : TransformExtension::GetChildren(empty)) {
    (void)child;
    ++seen;
  }
  EXPECT_EQ(seen, 0);
}

TEST(TransformExtensionGetChildren, YieldsByIndexReadingTheCountBeforeEachStep) {
  Node node{{"a", "b", "c"}};
  std::vector<std::string> seen;
  for (const std::string& child : TransformExtension::GetChildren(node)) {
    seen.push_back(child);
    if (child == "b") node.children.push_back("added while walking");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "added while walking"}));
  // The answers are 3, 3, 4, 4 and 4: one read before each of the four steps, and one that ends
  // the walk.
  EXPECT_EQ(node.countReads, 5);

  // Removing the current child while walking skips its successor: the walk is by index.
  Node shrinking{{"a", "b", "c", "d"}};
  seen.clear();
  for (const std::string& child : TransformExtension::GetChildren(shrinking)) {
    seen.push_back(child);
    // Index 0 gives a and leaves b, c, d; index 1 gives c and leaves c, d; index 2 is then past
    // the end.
    shrinking.children.erase(shrinking.children.begin());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace ADV::Common
