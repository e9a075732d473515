/*
 * Checks the node tree by changing small trees and reading them back through names, paths and
 * parents. Most tests share a fixture whose root has the children a to d, and a table of moves
 * runs on it to check sibling order. The others cover path lookup, changes of parent, and the
 * active state. The last test uses a canvas, because it needs the tree's busy state and Flush to
 * check what destroying a node does at once and what it puts off.
 */
#include "engine/ui/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace Engine::UI {
namespace {

std::vector<std::string> ChildNames(const Node& node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.ChildCount(); ++i) names.push_back(node.GetChild(i)->Name());
  return names;
}

class NodeTreeTest : public ::testing::Test {
 protected:
  NodeTreeTest() {
    for (const char* name : {"a", "b", "c", "d"}) root.CreateChild(name);
  }
  Node root{"root"};
};

struct SiblingCase {
  std::string name;
  std::string moved;
  int index;  // kFirst / kLast use the named calls
  std::vector<std::string> expected;
};

// These two values select the named calls and never reach SetSiblingIndex. A case for an index out
// of range must therefore use other numbers, as 99 and -3 do.
constexpr int kFirst = -100;
constexpr int kLast = 100;

// NodeTreeTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SiblingOrderTest : public NodeTreeTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingOrderTest, MovesOneChildAndKeepsTheOthersInOrder) {
  Node* node = root.Find(GetParam().moved);
  ASSERT_NE(node, nullptr);
  if (GetParam().index == kFirst) {
    node->SetAsFirstSibling();
  } else if (GetParam().index == kLast) {
    node->SetAsLastSibling();
  } else {
    node->SetSiblingIndex(GetParam().index);
  }
  EXPECT_EQ(ChildNames(root), GetParam().expected);
  // The index read back may differ from the one asked for: 99 among four children ends up as 3.
  EXPECT_EQ(root.GetChild(node->GetSiblingIndex()), node);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiblingOrderTest,
                         ::testing::Values(SiblingCase{"Forward", "a", 2, {"b", "c", "a", "d"}},
                                           SiblingCase{"Backward", "d", 1, {"a", "d", "b", "c"}},
                                           SiblingCase{"Unchanged", "b", 1, {"a", "b", "c", "d"}},
                                           SiblingCase{"BeyondTheEndIsLast", "b", 99, {"a", "c", "d", "b"}},
                                           SiblingCase{"NegativeIsFirst", "c", -3, {"c", "a", "b", "d"}},
                                           SiblingCase{"First", "d", kFirst, {"d", "a", "b", "c"}},
                                           SiblingCase{"Last", "a", kLast, {"b", "c", "d", "a"}}),
                         [](const auto& info) { return info.param.name; });

// Names need not be unique among siblings, so a path reaches only the first of two leaves. An
// empty path is the node itself, but an empty step inside a path finds nothing. Path() leaves out
// the root's name, so its result can be given to root.Find.
TEST_F(NodeTreeTest, FindFollowsPathsAndNamesTheFirstChildOfEachName) {
  Node& b = *root.Find("b");
  Node& inner = b.CreateChild("inner");
  Node& leaf = inner.CreateChild("leaf");
  Node& twin = inner.CreateChild("leaf");
  EXPECT_EQ(root.Find("b/inner/leaf"), &leaf);
  EXPECT_NE(root.Find("b/inner/leaf"), &twin);
  EXPECT_EQ(leaf.Find("../.."), &b);
  EXPECT_EQ(leaf.Find("/a"), root.Find("a"));
  EXPECT_EQ(leaf.Find(""), &leaf);
  EXPECT_EQ(root.Find("b/missing/leaf"), nullptr);
  EXPECT_EQ(root.Find("b//inner"), nullptr);
  EXPECT_EQ(root.Find(".."), nullptr);
  EXPECT_EQ(leaf.Path(), "b/inner/leaf");
}

TEST_F(NodeTreeTest, SetParentRefusesCyclesRootsAndOtherTrees) {
  Node& a = *root.Find("a");
  Node& child = a.CreateChild("child");
  EXPECT_FALSE(a.SetParent(child));
  EXPECT_FALSE(a.SetParent(a));
  EXPECT_FALSE(root.SetParent(a));
  Node other("other");
  EXPECT_FALSE(a.SetParent(other));

  EXPECT_TRUE(child.SetParent(*root.Find("d")));
  EXPECT_EQ(child.Parent(), root.Find("d"));
  EXPECT_EQ(root.Find("d/child"), &child);
  EXPECT_EQ(a.ChildCount(), 0);
}

TEST_F(NodeTreeTest, ActiveInHierarchyNeedsEveryAncestorActive) {
  Node& leaf = root.Find("a")->CreateChild("x").CreateChild("leaf");
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  root.Find("a")->SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(leaf.ActiveSelf());
}

TEST(NodeDestroy, LeavesTheTreeAtOnceAndIsDeletedWhenNothingRuns) {
  Canvas canvas;
  Node& panel = canvas.Root().CreateChild("panel");
  Node& child = panel.CreateChild("child");
  Image& image = child.AddComponent<Image>();
  const LivenessToken panelAlive = panel.AliveToken();
  const LivenessToken imageAlive = image.AliveToken();

  {
    // As inside an event handler: the objects must outlive the call that destroys them.
    const NodeTree::BusyScope busy(canvas.Root().Tree());
    // Destroying panel takes its child and the child's components along: they leave the tree and
    // their tokens expire now, but their memory stays valid while busy exists.
    panel.Destroy();
    EXPECT_EQ(canvas.Root().ChildCount(), 0);
    EXPECT_EQ(canvas.Root().Find("panel"), nullptr);
    EXPECT_FALSE(panelAlive.IsAlive());
    EXPECT_FALSE(imageAlive.IsAlive());
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(child.Name(), "child");  // still readable
    canvas.Flush();                    // refused while busy
    EXPECT_EQ(child.Name(), "child");
  }
  // Flush is no longer refused here, so panel, child and image must not be used from this point
  // on.
  canvas.Flush();
  canvas.Root().Destroy();  // a root stays
  EXPECT_FALSE(canvas.Root().IsDestroyed());
}

}  // namespace
}  // namespace Engine::UI
