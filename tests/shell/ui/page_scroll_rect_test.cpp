#include "shell/ui/page_scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/loop/update_handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"

namespace {

using Engine::Vector2;

constexpr float kViewWidth = 400;
constexpr float kSpacing = 20;
constexpr float kPage = kViewWidth + kSpacing;

// A 400 x 300 viewport in the stage's middle onto a row of `pageCount` pages 20 units apart, the
// first at the viewport's left edge; every frame runs through the loop as in the game.
class PageScrollFixture {
 public:
  explicit PageScrollFixture(int pageCount) {
    viewport.Transform().Placement(Centred({kViewWidth, 300}));
    viewport.AddComponent<Engine::UI::Image>();
    content.Transform().AnchorMin({0, 0.5f});
    content.Transform().AnchorMax({0, 0.5f});
    content.Transform().Pivot({0, 0.5f});
    content.Transform().SizeDelta({static_cast<float>(pageCount) * kPage - kSpacing, 300});
    content.AddComponent<Engine::UI::Image>();
    view.Content(&content);
    view.Viewport(&viewport);
    view.Vertical(false);
    pages = &viewport.AddComponent<PageScrollRect>(view, loop, kSpacing);  // once laid out, as in a screen
  }

  float X() const { return content.Transform().AnchoredPosition().x; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop.StepFrame();
  }
  // Moves the content by `delta` with the pointer (which first has to pass the drag threshold),
  // holds it still for `holdFrames` and lets go.
  void Drag(float delta, int holdFrames = 30) {
    const float threshold = delta < 0 ? -10.0f : 10.0f;
    canvas.PointerDown(0, {640, 360});
    canvas.PointerMove(0, {640 + threshold, 360});
    canvas.PointerMove(0, {640 + threshold + delta, 360});
    Frames(holdFrames);
    canvas.PointerUp(0, {640 + threshold + delta, 360});
  }
  // Drags by whole steps of `step` units a frame for `frames` frames and lets go while moving.
  void Fling(float step, int frames) {
    float x = step < 0 ? 830.0f : 450.0f;  // inside the viewport, at the end it moves away from
    canvas.PointerDown(0, {x, 360});
    for (int i = 0; i < frames; ++i) {
      x += step;
      canvas.PointerMove(0, {x, 360});
      Frames(1);
    }
    canvas.PointerUp(0, {x, 360});
  }
  // A drag and time enough for the glide.
  void DragAndSettle(float delta) {
    Drag(delta);
    Frames(40);
  }

  static Engine::UI::RectPlacement Centred(Vector2 size) {
    Engine::UI::RectPlacement placement;
    placement.anchorMin = placement.anchorMax = placement.pivot = {0.5f, 0.5f};
    placement.sizeDelta = size;
    return placement;
  }

  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  Engine::UpdateHandle canvasUpdates = canvas.AttachTo(loop);
  Engine::UI::Node& viewport = canvas.Root().CreateChild("Pages");
  Engine::UI::Node& content = viewport.CreateChild("Content");
  Engine::UI::ScrollView& view = viewport.AddComponent<Engine::UI::ScrollView>();
  PageScrollRect* pages = nullptr;
};

TEST(PageScrollRect, APageIsTheViewportWidthAndTheLayoutsSpacing) {
  PageScrollFixture fixture(3);
  EXPECT_FLOAT_EQ(fixture.pages->PageWidth(), 420);
  EXPECT_EQ(fixture.pages->CurrentPage(), 0);
}

struct DragCase {
  std::string name;
  int startPage;
  float dragPages;  // + to the right (towards earlier pages), - to the left
  int expectedPage;
};

TEST(PageScrollRect, ADragOfAnEighthOrLessSnapsBackAndALongerOneTurnsOnePage) {
  const std::vector<DragCase> cases = {
      {"a short drag left snaps back", 0, -0.10f, 0},
      {"a short drag right snaps back", 1, 0.10f, 1},
      {"a longer drag left turns to the next page", 0, -0.20f, 1},
      {"a longer drag right turns to the previous page", 1, 0.20f, 0},
      {"from the middle page to the last", 1, -0.40f, 2},
      {"a drag of more than a page goes that far", 0, -1.30f, 1},
      {"no page before the first", 0, 0.30f, 0},
      {"no page after the last", 2, -0.30f, 2},
  };
  for (const DragCase& c : cases) {
    PageScrollFixture fixture(3);
    for (int page = 0; page < c.startPage; ++page) fixture.DragAndSettle(-0.5f * kPage);
    if (fixture.pages->CurrentPage() != c.startPage) {
      ADD_FAILURE() << c.name << ": did not get to page " << c.startPage;
      continue;
    }
    fixture.DragAndSettle(c.dragPages * kPage);
    EXPECT_EQ(fixture.pages->CurrentPage(), c.expectedPage) << c.name;
    // Exactly on the page at the end of the glide, and still there after it.
    EXPECT_FLOAT_EQ(fixture.X(), -static_cast<float>(c.expectedPage) * kPage) << c.name;
    fixture.Frames(30);
    EXPECT_FLOAT_EQ(fixture.X(), -static_cast<float>(c.expectedPage) * kPage) << c.name;
  }
}

TEST(PageScrollRect, TheGlideEasesInAndOutBetweenTheTwoPositions) {
  PageScrollFixture fixture(3);
  fixture.Drag(-0.3f * kPage);
  std::vector<float> steps;
  float last = fixture.X();
  for (int i = 0; i < 16; ++i) {
    fixture.Frames(1);
    steps.push_back(last - fixture.X());
    last = fixture.X();
  }
  EXPECT_FLOAT_EQ(fixture.X(), -kPage);
  // Slow, fast, slow: a sigmoid, never overshooting.
  for (const float step : steps) EXPECT_GE(step, -1e-3f);
  const auto fastest = std::max_element(steps.begin(), steps.end()) - steps.begin();
  EXPECT_GT(fastest, 2);
  EXPECT_LT(fastest, 12);
  EXPECT_LT(steps[1], steps[static_cast<std::size_t>(fastest)] / 2);
}

// A hard fling coasts over several pages; the snap waits until it has slowed down and then goes
// to the boundary ahead of it.
TEST(PageScrollRect, AFlungRowCoastsUntilItSlowsDownThenRestsOnThePageAhead) {
  PageScrollFixture fixture(12);
  fixture.Fling(-300, 8);
  const float released = fixture.X();
  std::vector<float> coasting;  // per-frame movement before the snap took over
  float last = released;
  while (!fixture.pages->IsSnapping() && coasting.size() < 300) {
    fixture.Frames(1);
    coasting.push_back(last - fixture.X());
    last = fixture.X();
  }
  ASSERT_TRUE(fixture.pages->IsSnapping());
  ASSERT_GE(coasting.size(), 3u) << "it should have coasted a while";
  for (std::size_t i = 0; i + 1 < coasting.size(); ++i) EXPECT_GT(coasting[i], 200 * 0.9f) << i;
  const float stoppedAt = fixture.X();
  EXPECT_LT(stoppedAt, released - kPage);
  fixture.Frames(30);
  const int expected = static_cast<int>(std::ceil(-stoppedAt / kPage));
  EXPECT_EQ(fixture.pages->CurrentPage(), expected);
  EXPECT_FLOAT_EQ(fixture.X(), -static_cast<float>(expected) * kPage);
}

TEST(PageScrollRect, ASmallFlingTurnsThePageItIsFlungTowards) {
  for (const float step : {-6.0f, 6.0f}) {
    PageScrollFixture fixture(3);
    fixture.DragAndSettle(-0.5f * kPage);
    fixture.Fling(step, 5);  // a few units of the page, let go while moving
    fixture.Frames(40);
    EXPECT_EQ(fixture.pages->CurrentPage(), step < 0 ? 2 : 0) << step;
  }
}

TEST(PageScrollRect, TakingHoldOfTheRowDuringTheGlideStopsIt) {
  PageScrollFixture fixture(3);
  fixture.Drag(-0.3f * kPage);
  fixture.Frames(4);
  ASSERT_TRUE(fixture.pages->IsSnapping());
  fixture.canvas.PointerDown(0, {640, 360});
  fixture.canvas.PointerMove(0, {650, 360});
  const float held = fixture.X();
  EXPECT_FALSE(fixture.pages->IsSnapping());
  fixture.Frames(20);
  EXPECT_FLOAT_EQ(fixture.X(), held);
}

}  // namespace
