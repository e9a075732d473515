#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::Place;
constexpr double kFrame = 1.0 / 60;

// A 400 x 300 viewport (stage 440..840 x 210..510) onto a 400 x 1000 column whose top starts at
// the viewport's top: anchored y 0 shows the top end, 700 the bottom end.
class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    viewport.AddComponent<Image>();
    content.Transform().AnchorMin({0.5f, 1});
    content.Transform().AnchorMax({0.5f, 1});
    content.Transform().Pivot({0.5f, 1});
    content.Transform().SizeDelta({400, 1000});
    content.AddComponent<Image>();
    view.Content(&content);
    view.Viewport(&viewport);
    view.Horizontal(false);
  }

  float Y() const { return content.Transform().AnchoredPosition().y; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) canvas.Update(kFrame);
  }
  // A drag that moves `step` stage units up each frame, for `frames` frames, then lets go.
  void Fling(float step, int frames) {
    float y = 400;
    canvas.PointerDown(0, {640, y});
    for (int i = 0; i < frames; ++i) {
      y -= step;
      canvas.PointerMove(0, {640, y});
      canvas.Update(kFrame);
    }
    canvas.PointerUp(0, {640, y});
  }
  // The drag starts once the pointer has moved 10 units (the threshold), and counts from there.
  void Drag(float fromY, float toY) {
    canvas.PointerDown(0, {640, fromY});
    canvas.PointerMove(0, {640, fromY + (toY > fromY ? 10.0f : -10.0f)});
    canvas.PointerMove(0, {640, toY});
  }

  Canvas canvas;
  Node& viewport = Place(canvas.Root(), "View", {0, 0}, {400, 300});
  Node& content = viewport.CreateChild("Content");
  ScrollView& view = viewport.AddComponent<ScrollView>();
};

TEST_F(ScrollViewTest, ViewportGetsAMaskAndDraggingMovesTheContentWithThePointer) {
  EXPECT_NE(viewport.GetComponent<RectMask>(), nullptr);
  Drag(400, 190);
  EXPECT_FLOAT_EQ(Y(), 200);
  EXPECT_TRUE(view.IsDragging());
  canvas.PointerMove(0, {700, 140});  // sideways is ignored on a vertical view
  EXPECT_FLOAT_EQ(Y(), 250);
  EXPECT_FLOAT_EQ(content.Transform().AnchoredPosition().x, 0);
}

TEST_F(ScrollViewTest, ElasticEndGivesLessThanThePullAndSpringsBack) {
  Drag(300, 410);  // pulls the top end down by 100
  EXPECT_LT(Y(), -30);
  EXPECT_GT(Y(), -60);
  canvas.PointerUp(0, {640, 410});
  Frames(60);
  EXPECT_NEAR(Y(), 0, 0.01);
  EXPECT_EQ(view.Velocity(), (Vector2{}));

  // At rest nothing changes any more: no damage.
  Render::DrawList list;
  canvas.Render(list);
  Frames(5);
  canvas.Render(list);
  EXPECT_FALSE(list.HasDamage());
}

TEST_F(ScrollViewTest, ClampedEndStopsHard) {
  view.Movement(ScrollView::MovementType::Clamped);
  Drag(300, 410);
  EXPECT_FLOAT_EQ(Y(), 0);
  canvas.PointerUp(0, {640, 410});
  Drag(400, -600);
  EXPECT_FLOAT_EQ(Y(), 700);
}

TEST_F(ScrollViewTest, FlingCoastsSlowerAndSlowerAndStops) {
  Fling(10, 10);
  const float released = Y();
  EXPECT_FLOAT_EQ(released, 90);  // the first step was the drag threshold
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 30; ++i) {
    canvas.Update(kFrame);
    steps.push_back(Y() - last);
    last = Y();
  }
  EXPECT_GT(steps.front(), 5);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-4);
  Frames(600);
  EXPECT_EQ(view.Velocity(), (Vector2{}));
  const float rest = Y();
  EXPECT_GT(rest, released + 50);
  EXPECT_LE(rest, 700.01);
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsOnRelease) {
  view.Inertia(false);
  Fling(10, 10);
  Frames(10);
  EXPECT_FLOAT_EQ(Y(), 90);
}

TEST_F(ScrollViewTest, SnapHookChoosesWhereAFlingRests) {
  Vector2 offeredRest{};
  view.Snap([&offeredRest](const ScrollView&, Vector2 rest, Vector2) -> std::optional<Vector2> {
    offeredRest = rest;
    return Vector2{0, std::round(rest.y / 250) * 250};
  });
  Fling(10, 10);
  EXPECT_GT(offeredRest.y, 150);  // the fling would carry it well past the release point
  EXPECT_LE(offeredRest.y, 700);
  Frames(120);
  EXPECT_FLOAT_EQ(Y(), std::round(offeredRest.y / 250) * 250);
  EXPECT_EQ(view.Velocity(), (Vector2{}));
}

TEST_F(ScrollViewTest, NormalizedPositionRunsFromTheBottomEndToTheTopEnd) {
  EXPECT_NEAR(view.NormalizedPosition().y, 1, 1e-5);
  view.NormalizedPosition({0, 0});
  EXPECT_NEAR(Y(), 700, 1e-3);
  view.NormalizedPosition({0, 0.5f});
  EXPECT_NEAR(Y(), 350, 1e-3);
  EXPECT_NEAR(view.NormalizedPosition().y, 0.5f, 1e-5);
}

TEST_F(ScrollViewTest, WheelMovesByTheSensitivityAndNotPastTheEnd) {
  std::vector<float> reported;
  view.OnValueChanged().Subscribe([&reported](Vector2 position) { reported.push_back(position.y); });
  content.Transform().AnchoredPosition({0, 300});
  canvas.Scroll({640, 360}, {0, 1});  // away from the player: towards the top end
  EXPECT_FLOAT_EQ(Y(), 260);
  canvas.Scroll({640, 360}, {0, -2});
  EXPECT_FLOAT_EQ(Y(), 340);
  content.Transform().AnchoredPosition({0, 0});
  canvas.Scroll({640, 360}, {0, 1});
  EXPECT_FLOAT_EQ(Y(), 0);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NEAR(reported[0], 1 - 260.0f / 700, 1e-5);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewRestsWhereItsPivotPutsIt) {
  content.Transform().SizeDelta({400, 100});
  Drag(400, 300);
  canvas.PointerUp(0, {640, 300});
  Frames(60);
  EXPECT_NEAR(Y(), 0, 0.01);
}

TEST_F(ScrollViewTest, AButtonInTheContentClicksOnATapButNotOnADrag) {
  Node& item = Place(content, "Item", {0, -50}, {200, 50}, {0.5f, 1});  // stage 540..740 x 235..285
  item.AddComponent<Image>();
  int clicks = 0;
  item.AddComponent<Button>().OnClick().Subscribe([&clicks](const Rx::Unit&) { ++clicks; });
  canvas.PointerDown(0, {640, 260});
  canvas.PointerUp(0, {640, 260});
  EXPECT_EQ(clicks, 1);
  Drag(260, 220);
  canvas.PointerUp(0, {640, 220});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Y(), 30);
  // The part of the content outside the viewport cannot be hit.
  EXPECT_NE(canvas.Raycast({640, 600}), &content);
}

}  // namespace
}  // namespace Engine::UI
