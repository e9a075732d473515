/*
 * Drives a small pool of two bustshots and two sprites through its manager and reads back places,
 * visibility, drawing order and callback counts. A test typically starts shows, erases or routes
 * on single slots, then calls a manager operation or lets frames pass. Shows and erases called
 * with true before their callback are deferred: they wait until Execute or Scene starts them. A
 * deferred show run by Execute reports to Execute's callback, while a direct one reports to the
 * callback given to the slot.
 */
#include <gtest/gtest.h>

#include "stage/bustshot_manager.h"
#include "sprite_test_support.h"

namespace ADV::Stage {
namespace {

using Testing::SpriteStage;
using Names = BustshotController::Names;
using Placement = BustshotController::Placement;

class BustshotManagerTest : public ::testing::Test {
 protected:
  BustshotManagerTest() { stage_.textures.Add("body", 400, 800); }
  BustshotManager& Manager() { return *stage_.manager; }
  // Marks all three axes as given, so a show takes dx together with Placement's own defaults for
  // the rest.
  static Placement Move(int dx) {
    Placement at;
    at.dx = dx;
    at.isSetX = at.isSetY = at.isSetZ = true;
    return at;
  }
  // The wrappers' names in drawing order.
  std::vector<std::string> DrawingOrder() const {
    std::vector<std::string> names;
    for (int i = 0; i < stage_.layer->ChildCount(); ++i) names.push_back(stage_.layer->GetChild(i)->Name());
    return names;
  }

  SpriteStage stage_{true, 2, 2};
};

TEST_F(BustshotManagerTest, SlotsOutsideThePoolAreNoneAndTheCountsAreClamped) {
  EXPECT_EQ(Manager().GetBustshot(-1), nullptr);
  EXPECT_EQ(Manager().GetBustshot(2), nullptr);
  EXPECT_EQ(Manager().GetSprite(1000000), nullptr);
  ASSERT_NE(Manager().GetSprite(1), nullptr);
  EXPECT_TRUE(Manager().GetSprite(1)->isSprite);
  // The pool is built with limits applied instead of failing: 100000 is cut to kMaxSlots and -4
  // becomes 0.
  SpriteStage huge(false, 100000, -4);
  EXPECT_EQ(huge.manager->BustshotCount(), BustshotManager::kMaxSlots);
  EXPECT_EQ(huge.manager->SpriteCount(), 0);
}

TEST_F(BustshotManagerTest, BustshotsStandOnTheBottomEdgeAndSpritesSitInTheMiddle) {
  struct Case {
    BustshotController* slot;
    Engine::Vector2 topLeft, bottomRight;  // on the stage, y down
  };
  // The picture is 400 by 800 and centred on x = 640, so it spans 640 - 200 = 440 to 840. A
  // bustshot ends at the bottom edge, 720, and so starts above the stage at -80. A sprite is
  // centred on y = 360 and spans -40 to 760.
  const Case cases[] = {
      {Manager().GetBustshot(0), {440, 720 - 800}, {840, 720}},
      {Manager().GetSprite(0), {440, 360 - 400}, {840, 360 + 400}},
  };
  for (const Case& c : cases) {
    c.slot->Show(Names{"body"}, Move(0), 0.0f, false, {}, 0, 1.0f);
    // Corner 0 is the top left and corner 2 the one diagonally opposite, so the two together fix
    // both place and size.
    const auto corners = c.slot->Node().Transform().StageCorners();
    EXPECT_NEAR(corners[0].x, c.topLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.topLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.bottomRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.bottomRight.y, 1e-3f);
  }
}

TEST_F(BustshotManagerTest, SortDrawsHigherOrdersLaterAndKeepsSlotOrderForTies) {
  struct Case {
    std::array<int, 4> orders;  // bustshot 0, 1, sprite 0, 1
    std::vector<std::string> expected;
  };
  // In the last row -1 comes first, the two slots with order 1 follow in slot order, and 2 is
  // drawn last.
  const Case cases[] = {
      {{0, 0, 0, 0}, {"Bustshot0", "Bustshot1", "Sprite0", "Sprite1"}},
      {{5, 0, 0, 0}, {"Bustshot1", "Sprite0", "Sprite1", "Bustshot0"}},
      {{1, 2, -1, 1}, {"Sprite0", "Bustshot0", "Sprite1", "Bustshot1"}},
  };
  for (const Case& c : cases) {
    // The cases run on the same pool, so each sort starts from the order the previous one left.
    // After the second case Sprite1 lies before Bustshot0, yet the third expects the tie between
    // them to put Bustshot0 first: ties follow the slot, not the last drawing order.
    const std::vector<BustshotController*> all = Manager().GetBustshots();
    for (std::size_t i = 0; i < 4; ++i) all[i]->order = c.orders[i];
    Manager().Sort();
    EXPECT_EQ(DrawingOrder(), c.expected);
  }
}

TEST_F(BustshotManagerTest, ExecuteStartsDeferredShowsTogetherAndContinuesWhenAllHaveEnded) {
  int continued = 0;
  BustshotController& a = *Manager().GetBustshot(0);
  BustshotController& b = *Manager().GetBustshot(1);
  a.Show(Names{"body"}, Move(100), 0.5f, true, {}, 0, 1.0f);
  b.Show(Names{"body"}, Move(-100), 1.0f, true, {}, 0, 1.0f);
  EXPECT_FALSE(a.IsVisible());
  Manager().Execute([&] { ++continued; });
  EXPECT_TRUE(a.IsVisible());
  EXPECT_TRUE(b.IsVisible());
  // At 0.6 s the 0.5 s show has ended but the 1.0 s one has not, so the callback must still wait.
  // It runs once, after the longer show ends, and not once per slot.
  stage_.Seconds(0.6);
  EXPECT_EQ(continued, 0);
  stage_.Seconds(0.5);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(a.MovingByLastEvent());  // their handles are the manager's: a tap does not cut them
  Manager().Execute([&] { ++continued; });
  EXPECT_EQ(continued, 2);  // nothing pending: at once
}

TEST_F(BustshotManagerTest, SceneStartsPendingShowsWithoutDurationsAndFadesTheRestOut) {
  BustshotController& shown = *Manager().GetBustshot(0);
  BustshotController& pending = *Manager().GetBustshot(1);
  shown.Show(Names{"body"}, Move(0), 0.0f, false, {}, 0, 1.0f);
  pending.Show(Names{"body"}, Move(300), 2.0f, true, {}, 0, 1.0f);
  // The pending show lands at x = 300 in this call, its 2 s dropped. The slot without a pending
  // show fades out over the 0.5 s given here, so it is still visible right after the call and gone
  // by 0.6 s.
  Manager().Scene(0.5f);
  EXPECT_TRUE(pending.IsVisible());
  EXPECT_FLOAT_EQ(pending.transform().LocalPosition().x, 300.0f);
  EXPECT_TRUE(shown.IsVisible());
  stage_.Seconds(0.6);
  EXPECT_FALSE(shown.IsVisible());
  EXPECT_TRUE(pending.IsVisible());
}

TEST_F(BustshotManagerTest, APendingDeferredEraseAtASceneChangeEndsAtOnce) {
  BustshotController& s = *Manager().GetBustshot(0);
  s.Show(Names{"body"}, Move(0), 0.0f, false, {}, 0, 1.0f);
  // A deferred erase leaves the slot visible until something starts it. The 2 s asked for here do
  // not survive the scene change: one frame later the slot is hidden and isAsync is cleared.
  s.Erase(Move(200), 2.0f, true, {}, 0);
  EXPECT_TRUE(s.IsVisible());
  Manager().Scene(0.0f);
  stage_.Frames(1);
  EXPECT_FALSE(s.IsVisible());
  EXPECT_FALSE(s.isAsync);
}

TEST_F(BustshotManagerTest, ATapCutsShortTheBustshotSetsMotionsOnly) {
  BustshotController& bustshot = *Manager().GetBustshot(0);
  BustshotController& sprite = *Manager().GetSprite(0);
  int continued = 0;
  bustshot.Show(Names{"body"}, Move(200), 1.0f, false, [&] { ++continued; }, 0, 1.0f);
  sprite.Show(Names{"body"}, Move(200), 1.0f, false, {}, 0, 1.0f);
  stage_.Seconds(0.2);
  EXPECT_TRUE(Manager().MovingByLastEvent());
  // The skip moves the bustshot to its end place and runs its callback inside the call. The
  // sprite, 0.2 s into its 1 s, carries on, so callers cannot count on MovingByLastEvent turning
  // false after a skip.
  Manager().LastEventSkip();
  EXPECT_FLOAT_EQ(bustshot.transform().LocalPosition().x, 200.0f);
  EXPECT_EQ(continued, 1);
  EXPECT_LT(sprite.transform().LocalPosition().x, 200.0f);
  EXPECT_TRUE(Manager().MovingByLastEvent());  // the sprite still holds its handle
}

TEST_F(BustshotManagerTest, ReportsRouteRuns) {
  EXPECT_FALSE(Manager().IsMovingByEvent());
  BustshotController& s = *Manager().GetBustshot(0);
  s.Show(Names{"body"}, Move(0), 0.0f, false, {}, 0, 1.0f);
  Transition::Control step;
  step.position = {100, 0, 0};
  // Each control is paired with one duration. The instant show before it does not count as
  // movement, so the true result comes from the route alone and lapses once its 0.5 s are over.
  s.StartMovement({step}, {0.5f}, {});
  EXPECT_TRUE(Manager().IsMovingByEvent());
  stage_.Seconds(0.6);
  EXPECT_FALSE(Manager().IsMovingByEvent());
}

}  // namespace
}  // namespace ADV::Stage
