/*
 * Checks how anchors, pivot, position, size, scale and rotation turn into stage coordinates. Two
 * tables compare the bounding box of a node's stage corners with expected edges, one for nodes
 * placed directly in the root and one for nested nodes. The remaining tests cover what a box
 * cannot show: corner order, reading back values that were set, and mapping stage points back to
 * local ones. A plain Node serves as the 1280 x 720 root, so no canvas is needed. Inputs have y
 * upwards, results have y downwards.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/draw_context.h"
#include "engine/ui/node.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::Ltrb;
using Testing::NearRect;

// Takes the axis-aligned bounds of the four corners. A quarter turn therefore shows up as swapped
// width and height, but mirroring or a half turn about the centre leaves the box unchanged.
Render::RectF StageBox(const Node& node) {
  Render::Quad quad;
  quad.corners = node.Transform().StageCorners();
  return DrawContext::Bounds(quad);
}

struct PlacementCase {
  std::string name;
  RectPlacement placement;
  Render::RectF expected;  // stage bounds, y down
};

// The values are passed on by position and five of the six leading ones share a type, so swapping
// two of them would still compile. The defaults mean no scaling and no rotation.
RectPlacement Make(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 sizeDelta,
                   Vector2 scale = {1, 1}, Vector3 euler = {}) {
  return {anchorMin, anchorMax, pivot, position, sizeDelta, scale, euler};
}

class RectPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Every case places one node directly in the 1280 x 720 stage root.
TEST_P(RectPlacementTest, StageBoundsFollowAnchorsPivotScaleAndRotation) {
  Node root("root");
  Node& node = root.CreateChild("node");
  node.Transform().Placement(GetParam().placement);
  EXPECT_TRUE(NearRect(StageBox(node), GetParam().expected));
}

// As an anchor this is the middle of the parent, stage point (640, 360) for a node in the root; as
// a pivot it is the middle of the node itself.
const Vector2 kCentre{0.5f, 0.5f};

// LowerLeftAnchorAndPivot: the pivot sits at x 10 and 20 above the bottom, stage y 700, and the
// box extends right and up to 110 and 650. StretchedWithOffsets: the size is 1280 - 40 by 720 -
// 60, or 1240 x 660, around (630, 370), which gives 10..1250 x 40..700. RotatedAboutCornerPivot:
// the 200 wide side turns upwards from (640, 360) and the 100 high side turns left. Edge-on about
// y, the width shrinks to nothing while the height stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlacementTest,
    ::testing::Values(
        PlacementCase{"PointAnchorCentred", Make(kCentre, kCentre, kCentre, {0, 0}, {100, 50}), Ltrb(590, 335, 690, 385)},
        // y is upwards in anchored positions and downwards on the stage.
        PlacementCase{"PointAnchorMovedUp", Make(kCentre, kCentre, kCentre, {10, 100}, {100, 50}),
                      Ltrb(600, 235, 700, 285)},
        PlacementCase{"LowerLeftAnchorAndPivot", Make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
                      Ltrb(10, 650, 110, 700)},
        PlacementCase{"UpperRightPivotAtCentre", Make(kCentre, kCentre, {1, 1}, {0, 0}, {100, 100}),
                      Ltrb(540, 360, 640, 460)},
        PlacementCase{"StretchedFillsWhateverThePivot", Make({0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}),
                      Ltrb(0, 0, 1280, 720)},
        // Offsets (10, 20) and (-30, -40): position and size delta that give those edges.
        PlacementCase{"StretchedWithOffsets", Make({0, 0}, {1, 1}, kCentre, {-10, -10}, {-40, -60}),
                      Ltrb(10, 40, 1250, 700)},
        PlacementCase{"TopBarStretchedAcross", Make({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}), Ltrb(0, 0, 1280, 100)},
        PlacementCase{"HalfAnchorBox", Make({0.5f, 0}, {1, 0.5f}, kCentre, {0, 0}, {0, 0}), Ltrb(640, 360, 1280, 720)},
        PlacementCase{"ScaleAboutCentrePivot", Make(kCentre, kCentre, kCentre, {0, 0}, {100, 100}, {2, 0.5f}),
                      Ltrb(540, 335, 740, 385)},
        PlacementCase{"ScaleAboutLowerLeftPivot", Make(kCentre, kCentre, {0, 0}, {0, 0}, {100, 100}, {2, 0.5f}),
                      Ltrb(640, 310, 840, 360)},
        PlacementCase{"RotatedQuarterTurn", Make(kCentre, kCentre, kCentre, {0, 0}, {200, 100}, {1, 1}, {0, 0, 90}),
                      Ltrb(590, 260, 690, 460)},
        PlacementCase{"RotatedAboutCornerPivot", Make(kCentre, kCentre, {0, 0}, {0, 0}, {200, 100}, {1, 1}, {0, 0, 90}),
                      Ltrb(540, 160, 640, 360)},
        PlacementCase{"TurnedEdgeOnAboutY", Make(kCentre, kCentre, kCentre, {0, 0}, {200, 100}, {1, 1}, {0, 90, 0}),
                      Ltrb(640, 310, 640, 410)}),
    [](const auto& info) { return info.param.name; });

TEST(RectTransformCorners, RotationAndMirroringKeepTheImageCornerOrder) {
  Node root("root");
  Node& node = Testing::Place(root, "node", {0, 0}, {200, 100});
  // Corners are top left, top right, bottom right, bottom left of the image itself.
  node.Transform().LocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
  // Relative to the centre, the image's top left is (-100, 50) with y up. A quarter turn makes
  // that (-50, -100), which is (590, 460) on the stage: the corner keeps index 0 although it is
  // now at the bottom left.
  auto corners = node.Transform().StageCorners();
  EXPECT_NEAR(corners[0].x, 590, 0.01);
  EXPECT_NEAR(corners[0].y, 460, 0.01);
  EXPECT_NEAR(corners[1].x, 590, 0.01);
  EXPECT_NEAR(corners[1].y, 260, 0.01);

  // Replaces the quarter turn, it does not add to it. The bounding box equals that of the unturned
  // node, so only the corners reveal the mirroring: the image's top left is now on the right, at
  // 640 + 100.
  node.Transform().LocalEulerAngles({0, 180, 0});  // mirrored left to right
  corners = node.Transform().StageCorners();
  EXPECT_NEAR(corners[0].x, 740, 0.01);
  EXPECT_NEAR(corners[0].y, 310, 0.01);
  EXPECT_NEAR(corners[2].x, 540, 0.01);
  EXPECT_NEAR(corners[2].y, 410, 0.01);
}

struct NestedCase {
  std::string name;
  // The nodes are created below the given root, so the returned reference is valid only as long as
  // that root lives.
  std::function<Node&(Node& root)> build;  // returns the node to measure
  Render::RectF expected;
};

class NestedPlacementTest : public ::testing::TestWithParam<NestedCase> {};

TEST_P(NestedPlacementTest, ChildrenArePlacedInTheirParentsBox) {
  Node root("root");
  EXPECT_TRUE(NearRect(StageBox(GetParam().build(root)), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestedPlacementTest,
    ::testing::Values(
        NestedCase{"CornerAnchoredInParent",
                   [](Node& root) -> Node& {
                     // The parent covers 100..500 x 420..620 on the stage. The child's anchor and
                     // pivot are both the upper right corner, so its box ends at x 500 and starts
                     // at y 420.
                     Node& parent = Testing::Place(root, "parent", {100, 100}, {400, 200}, {0, 0}, {0, 0});
                     return Testing::Place(parent, "child", {0, 0}, {50, 50}, {1, 1}, {1, 1});
                   },
                   Ltrb(450, 420, 500, 470)},
        NestedCase{"StretchedInsideAPointAnchoredParent",
                   [](Node& root) -> Node& {
                     Node& parent = Testing::Place(root, "parent", {0, 0}, {400, 200});
                     Node& child = parent.CreateChild("child");
                     child.Transform().AnchorMin({0, 0});
                     child.Transform().AnchorMax({1, 1});
                     // The first pair counts from the parent's lower left corner, the second from
                     // its upper right, so a negative second pair moves inwards. The parent's
                     // 440..840 x 260..460 shrinks by 10 on each side.
                     child.Transform().Offsets({10, 10}, {-10, -10});
                     return child;
                   },
                   Ltrb(450, 270, 830, 450)},
        NestedCase{"ParentScaleScalesChildOffsets",
                   [](Node& root) -> Node& {
                     Node& parent = Testing::Place(root, "parent", {0, 0}, {100, 100}, {0, 0}, {0, 0});
                     // Scales about the parent's pivot at the stage's lower left corner. The
                     // parent's centre moves from 50 to 100 units away from both edges, to stage
                     // (100, 620), and the child's 10 x 10 becomes 20 x 20.
                     parent.Transform().LocalScale({2, 2, 0});
                     return Testing::Place(parent, "child", {0, 0}, {10, 10});
                   },
                   Ltrb(90, 610, 110, 630)},
        NestedCase{"ParentRotationTurnsChildAboutParentPivot",
                   [](Node& root) -> Node& {
                     Node& parent = Testing::Place(root, "parent", {0, 0}, {100, 100});
                     // The child sits 100 to the right of the parent's pivot; a quarter turn
                     // carries it to 100 above, so its centre is (640, 260).
                     parent.Transform().LocalEulerAngles({0, 0, 90});
                     return Testing::Place(parent, "child", {100, 0}, {10, 10});
                   },
                   Ltrb(635, 255, 645, 265)},
        NestedCase{"ThreeLevelsOfPositions",
                   [](Node& root) -> Node& {
                     // The centres add up level by level, with y up: a at (740, 360), b at (740,
                     // 310), c at (730, 310).
                     Node& a = Testing::Place(root, "a", {100, 0}, {200, 200});
                     Node& b = Testing::Place(a, "b", {0, 50}, {100, 100});
                     return Testing::Place(b, "c", {-10, 0}, {20, 20});
                   },
                   Ltrb(720, 300, 740, 320)}),
    [](const auto& info) { return info.param.name; });

TEST(RectTransformStageInterface, SizeIsTheRealSizeAndDepthDoesNotDraw) {
  Node root("root");
  Node& bar = root.CreateChild("bar");
  bar.Transform().AnchorMin({0, 0.5f});
  bar.Transform().AnchorMax({1, 0.5f});
  // With stretched anchors the size delta is added to the anchor span: 1280 - 80 = 1200 wide.
  // Vertically the anchors coincide, so 40 is the height itself.
  bar.Transform().SizeDelta({-80, 40});
  // Stretched horizontally: the parent decides the width.
  EXPECT_EQ(bar.Transform().Size(), (Vector2{1200, 40}));
  // Setting the real size has to solve for the delta: 640 - 1280 = -640 across, and 60 unchanged
  // where the span is zero.
  bar.Transform().Size({640, 60});
  EXPECT_EQ(bar.Transform().SizeDelta(), (Vector2{-640, 60}));
  EXPECT_TRUE(NearRect(StageBox(bar), Ltrb(320, 330, 960, 390)));

  // The third scale component carries the stage's depth: kept, read back, never drawn.
  const Render::RectF before = StageBox(bar);
  bar.Transform().LocalScale({1, 1, 1500});
  EXPECT_EQ(bar.Transform().LocalScale().z, 1500);
  EXPECT_TRUE(NearRect(StageBox(bar), before));
  bar.Transform().LocalPosition({0, 0, 7});
  EXPECT_EQ(bar.Transform().LocalPosition().z, 7);
}

TEST(RectTransformStageInterface, OffsetsAndAnchoredPositionDescribeTheSameEdges) {
  Node root("root");
  Node& node = root.CreateChild("node");
  node.Transform().AnchorMin({0.2f, 0.1f});
  node.Transform().AnchorMax({0.6f, 0.9f});
  // An off-centre pivot makes the pivot's share of the size count. These offsets mean a size delta
  // of (-16, 20) and an anchored position of (5 - 0.25 * 16, -7 + 0.75 * 20) = (1, 8); with the
  // pivot at a corner an error there could go unnoticed.
  node.Transform().Pivot({0.25f, 0.75f});
  node.Transform().Offsets({5, -7}, {-11, 13});
  EXPECT_NEAR(node.Transform().OffsetMin().x, 5, 1e-4);
  EXPECT_NEAR(node.Transform().OffsetMin().y, -7, 1e-4);
  EXPECT_NEAR(node.Transform().OffsetMax().x, -11, 1e-4);
  EXPECT_NEAR(node.Transform().OffsetMax().y, 13, 1e-4);
  // Left edge at 0.2 * 1280 + 5; top edge at 720 - (0.9 * 720 + 13).
  EXPECT_TRUE(NearRect(StageBox(node), Ltrb(261, 59, 757, 655)));
}

TEST(RectTransformStageInterface, StageToLocalUndoesThePlacementAndRefusesAFlatNode) {
  Node root("root");
  Node& node = Testing::Place(root, "node", {0, 0}, {100, 100});
  node.Transform().LocalEulerAngles({0, 0, 30});
  node.Transform().LocalScale({2, 3, 0});
  // Sends a local point to the stage and back. Rotation together with unequal scales makes the
  // order of the inverse steps matter.
  const auto local = node.Transform().StageToLocal(node.Transform().LocalToStage().Apply({12, -34}));
  // Must stop the test on failure, since the next lines dereference the optional.
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 12, 1e-3);
  EXPECT_NEAR(local->y, -34, 1e-3);
  // With no width the node collapses to a line, so many local points share one stage point and
  // there is no inverse. The zero in the third component did not matter above, as depth plays no
  // part in this mapping.
  node.Transform().LocalScale({0, 1, 0});
  EXPECT_FALSE(node.Transform().StageToLocal({640, 360}).has_value());
}

}  // namespace
}  // namespace Engine::UI
