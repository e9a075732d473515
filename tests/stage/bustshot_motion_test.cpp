/*
 * Runs the motions and animations of single slots frame by frame and compares the state with
 * worked values, then checks the JSON reader that gives the time per picture. Routes and hops move
 * the slot's own transform, while floats and shakes move or scale the parent wrapper, so a test
 * can tell the two apart and they can overlap without overwriting each other. Tests that need a
 * resting sprite show it first without a duration. Stopping a float or a shake puts the wrapper
 * back to its resting place or scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "stage/bm_json.h"
#include "stage/bustshot_controller.h"
#include "sprite_test_support.h"

namespace ADV::Stage {
namespace {

using Testing::SpriteStage;
using Names = BustshotController::Names;
using Placement = BustshotController::Placement;

class BustshotMotionTest : public ::testing::Test {
 protected:
  BustshotMotionTest() {
    stage_.textures.Add("body", 400, 800);
    stage_.textures.Add("open", 400, 800);
    stage_.textures.Add("half", 400, 800);
    stage_.textures.Add("closed", 400, 800);
  }
  // Shows the names at once, with no duration and no callback, so a motion started next begins
  // from a settled slot at x = 0 and y = 0.
  BustshotController& Shown(BustshotController& s, const Names& names = {"body"}) {
    Placement at;
    at.isSetX = at.isSetY = at.isSetZ = true;
    s.Show(names, at, 0.0f, false, {}, 0, 1.0f);
    return s;
  }
  static Transition::Control Route(float x, float y) {
    Transition::Control c;
    c.position = {x, y, 0.0f};
    return c;
  }

  SpriteStage stage_;
};

TEST_F(BustshotMotionTest, ARouteRunsItsSegmentsInTurnAndSavesTheFinalPlace) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  // The steps are offsets that add up: (100, 0) and then (0, -50) end at (100, -50). lastPosition
  // holds that end as soon as the route starts, long before the sprite gets there.
  s.StartMovement({Route(100, 0), Route(0, -50)}, {0.5f, 0.5f}, {});
  EXPECT_TRUE(s.MovingByMovementEvent());
  EXPECT_FLOAT_EQ(s.lastPosition.x, 100.0f);
  EXPECT_FLOAT_EQ(s.lastPosition.y, -50.0f);
  // The segments take 0.5 s each, so at 0.55 s the first has finished x and the second has only
  // begun to lower y.
  stage_.Seconds(0.55);
  EXPECT_NEAR(s.transform().LocalPosition().x, 100.0f, 1e-3f);
  EXPECT_GT(s.transform().LocalPosition().y, -50.0f);
  stage_.Seconds(0.55);
  EXPECT_NEAR(s.transform().LocalPosition().y, -50.0f, 1e-3f);
  EXPECT_FALSE(s.MovingByMovementEvent());
}

TEST_F(BustshotMotionTest, CuttingARouteShortSnapsToItsEnd) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  // The third duration has no step to go with it and does not affect the end place. The stop comes
  // at 0.2 s, inside the first segment, yet it lands on the end of the whole route and not of that
  // segment.
  s.StartMovement({Route(100, 0), Route(0, -50)}, {0.5f, 0.5f, 9.0f}, {});
  stage_.Seconds(0.2);
  s.StopEvent(true);
  EXPECT_FLOAT_EQ(s.transform().LocalPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(s.transform().LocalPosition().y, -50.0f);
  EXPECT_FALSE(s.MovingByMovementEvent());
}

TEST_F(BustshotMotionTest, AFloatSwaysTheWrapperAndLeavesTheSpriteInPlace) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  s.Float(20, 10, {1, 0, 0}, 1.0f);  // a 10 s period
  float low = 0, high = 0;
  // At 60 frames a second, 600 frames are the full 10 s period, so the sway reaches both extremes
  // once.
  for (int frame = 0; frame < 600; ++frame) {
    stage_.Frames(1);
    const float x = s.Parent().transform().LocalPosition().x;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_NEAR(high, 20.0f, 0.5f);
  EXPECT_NEAR(low, -20.0f, 0.5f);
  EXPECT_EQ(s.transform().LocalPosition().x, 0.0f);
  s.StopFloat();
  // The wrapper of a bustshot rests on the bottom edge, 360 below the centre of a stage 720 high,
  // so stopping returns it to y = -360 and not to 0.
  EXPECT_EQ(s.Parent().transform().LocalPosition(), (Engine::Vector3{0.0f, -360.0f, 0.0f}));
  EXPECT_FALSE(s.isFloat);
}

TEST_F(BustshotMotionTest, AFloatWithoutPeriodRestsAndNeverProducesANumberThatIsNot) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  // Neither 0 nor a negative value gives a usable period. The wrapper's position must stay a real
  // number all the same, since a NaN written there would spread to whatever is computed from it.
  for (const int vector : {0, -3}) {
    s.Float(0, vector, {0, 0, 0}, 0.5f);
    stage_.Frames(10);
    const Engine::Vector3 p = s.Parent().transform().LocalPosition();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << vector;
  }
}

TEST_F(BustshotMotionTest, ADepthShakePulsesTheZoomOnly) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  s.Quake(10, 5, 0.0f, true, {});
  bool zoomed = false;
  for (int frame = 0; frame < 30; ++frame) {
    stage_.Frames(1);
    const Engine::Vector3 p = s.Parent().transform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    // One frame away from scale 1 is enough, as a pulse may pass through 1 on some frames.
    // Sideways movement, by contrast, is ruled out on every frame.
    if (s.Parent().transform().LocalScale().x != 1.0f) zoomed = true;
  }
  EXPECT_TRUE(zoomed);
  s.StopQuake();
  EXPECT_EQ(s.Parent().transform().LocalScale(), (Engine::Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(BustshotMotionTest, ASingleShakeEndsAtRestAndContinues) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  int continued = 0;
  s.Quake(10, 0, 0.5f, false, [&] { ++continued; });
  // The shake is still running at 0.1 s and over by 0.3 s, so the 0.5 passed to Quake is not its
  // length in seconds.
  stage_.Seconds(0.1);
  EXPECT_EQ(continued, 0);
  stage_.Seconds(0.2);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(s.isQuake);
  EXPECT_EQ(s.Parent().transform().LocalPosition(), (Engine::Vector3{0.0f, -360.0f, 0.0f}));
}

TEST_F(BustshotMotionTest, AHopGoesUpAndComesBack) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0));
  int continued = 0;
  // The height is given with y down, so -40 lifts the sprite to +40 in local coordinates, where y
  // points up.
  s.Jump(0, -40, 0.25f, false, 0, [&] { ++continued; });
  float highest = 0;
  // Twenty frames are a third of a second and so outlast the 0.25 s hop. The peak can fall between
  // two frames, hence the tolerance of 2, but the landing must be exactly 0.
  for (int frame = 0; frame < 20; ++frame) {
    stage_.Frames(1);
    highest = std::max(highest, s.transform().LocalPosition().y);
  }
  EXPECT_NEAR(highest, 40.0f, 2.0f);
  EXPECT_EQ(s.transform().LocalPosition().y, 0.0f);
  EXPECT_EQ(continued, 1);
}

TEST_F(BustshotMotionTest, AScrollingStripMovesRightAndJumpsBackAcrossTheStage) {
  stage_.textures.Add("clouds", 2560, 720);
  BustshotController& s = *stage_.manager->GetSprite(0);
  Placement at;
  // With the pivot on its left edge, the strip starts at the stage's left border, -640. It is 2560
  // wide, twice the stage, so its left edge can lie anywhere from -1920 to -640 and the stage
  // stays covered.
  at.ix = -640;
  at.isSetX = at.isSetY = at.isSetZ = at.isSetPivotX = true;
  at.ox = 0;
  s.Show(Names{"clouds"}, at, 0.0f, false, {}, 0, 1.0f);
  ASSERT_FLOAT_EQ(s.transform().Pivot().x, 0.0f);
  s.ScrollSpriteContinuously(-100);
  int lowest = s.PosX(), highest = s.PosX();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    stage_.Frames(1);
    lowest = std::min(lowest, s.PosX());
    highest = std::max(highest, s.PosX());
  }
  EXPECT_LT(highest, -639);  // its left edge never uncovers the stage
  EXPECT_GE(lowest, -640 - 1280);
  // Twenty seconds at 100 units a second is 2000 units; the left edge passes -639 after the
  // first unit and again 1280 units later: two jumps back.
  EXPECT_NEAR(s.PosX(), -640 + 2000 - 2 * 1280, 2);
}

TEST_F(BustshotMotionTest, ATimedLayerChangeSetsItsFramesInTimeAndTheLastWhenTheMessageMovesOn) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0), {"body", "open"});
  // Each set of names is due at the time with the same index. Only layer 1 changes, since "body"
  // is layer 0 in every set.
  s.ChangeLayersAtIntervals({{"body", "half"}, {"body", "closed"}, {"body", "open"}}, 0.0f, {0.0f, 0.5f, 1.0f}, false);
  stage_.Frames(1);
  EXPECT_EQ(s.LayerName(1), "half");
  stage_.Seconds(0.55);
  EXPECT_EQ(s.LayerName(1), "closed");
  // The third set is due at 1.0 s, but the message moves on after little more than half of that,
  // so the last set is applied at once instead of being lost.
  s.OnMessageNext();
  EXPECT_EQ(s.LayerName(1), "open");
}

TEST_F(BustshotMotionTest, ASkippedTimedLayerChangeSetsItsLastFrameAtOnce) {
  BustshotController& s = Shown(*stage_.manager->GetBustshot(0), {"body", "open"});
  // With the last argument true no frame has to pass. The event must also be empty afterwards, or
  // the sets due at 0.1 s and 0.2 s could still be applied later.
  s.ChangeLayersAtIntervals({{"body", "half"}, {"body", "closed"}}, 0.0f, {0.1f, 0.2f}, true);
  EXPECT_EQ(s.LayerName(1), "closed");
  EXPECT_TRUE(s.changeLayersEvent.IsEmpty());
}

TEST_F(BustshotMotionTest, AStripAnimationShowsFrameAfterFrame) {
  stage_.textures.Add("sheet", 400, 100);
  BustshotController& s = *stage_.manager->GetSprite(1);
  // The sheet is 400 wide and holds four pictures of 100, so one picture covers 100 / 400 = 0.25
  // of the texture.
  s.SetAnimationSprite("sheet", 0, 0, 50, 50, 100, 4);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_EQ(s.transform().Size(), (Engine::Vector2{100.0f, 100.0f}));
  EXPECT_FLOAT_EQ(s.Image().UVRect().width, 0.25f);
  std::vector<float> starts;
  for (int i = 0; i < 5; ++i) {
    stage_.Seconds(0.1);
    starts.push_back(s.Image().UVRect().x);
  }
  // The sample at 0.1 s still shows the first picture. The next three move on by 0.25 each, and
  // the fifth wraps round to the start.
  EXPECT_EQ(starts, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 0.0f}));
}

TEST_F(BustshotMotionTest, AFolderAnimationPlaysOnceAndStopsOnItsLastFrame) {
  const Engine::UI::TextureRef f0 = stage_.textures.Add("anim/f0", 300, 300);
  stage_.textures.Add("anim/f1", 300, 300);
  const Engine::UI::TextureRef f2 = stage_.textures.Add("anim/f2", 300, 300);
  stage_.folders["anim"] = {"anim/f0", "anim/f1", "anim/f2"};
  BustshotController& s = *stage_.manager->GetSprite(0);
  // The ".bm" ending is dropped to find the folder "anim", and the first picture is set before the
  // animation starts.
  s.SetAnimation("anim.bm", 0.1f);
  EXPECT_EQ(s.Image().Texture(), f0);
  // Switching the slot off beforehand does not keep the animation from running to its last
  // picture.
  s.Active(false);
  s.StartAnimation(false);
  stage_.Seconds(1.0);
  EXPECT_EQ(s.Image().Texture(), f2);
  EXPECT_FALSE(s.isAnimationPlaying);
}

TEST_F(BustshotMotionTest, AFolderAnimationWhileSkippingShowsTheLastFrameAtOnce) {
  stage_.textures.Add("anim/f0", 300, 300);
  const Engine::UI::TextureRef f1 = stage_.textures.Add("anim/f1", 300, 300);
  stage_.folders["anim"] = {"anim/f0", "anim/f1"};
  stage_.skip = 0;
  BustshotController& s = *stage_.manager->GetSprite(0);
  s.SetAnimation("anim", 0.1f);
  // With the stage's skip value at 0, this call goes straight to the last picture, without a frame
  // passing.
  s.StartAnimation(false);
  EXPECT_EQ(s.Image().Texture(), f1);
}

TEST_F(BustshotMotionTest, AnEmptyFolderOrABrokenFrameTimeLeavesTheSpriteAsItWas) {
  BustshotController& s = Shown(*stage_.manager->GetSprite(0));
  const Engine::UI::TextureRef before = s.Image().Texture();
  // A NaN frame time is replaced by 1/15 s, so it never reaches the animation's timing. With no
  // pictures found, StartAnimation does not begin playing even when asked to loop.
  s.SetAnimation("nothing.bm", std::nanf(""));
  s.StartAnimation(true);
  stage_.Frames(30);
  EXPECT_EQ(s.Image().Texture(), before);
  EXPECT_FALSE(s.isAnimationPlaying);
  EXPECT_FLOAT_EQ(s.animationDuration, 0.06666667f);
}

TEST(BMJsonTest, ReadsMembersByNameAndGivesTheTimePerPicture) {
  struct Case {
    const char* text;
    bool parses;
    std::optional<float> seconds;
  };
  // The duration counts frames at the given rate: 2 at 30 a second last 2 / 30 s, and "num" plays
  // no part. An object with a missing, negative or wrongly typed number still parses but gives no
  // time, while text that is not a JSON object does not parse at all.
  const Case cases[] = {
      {R"({"framerate": 30, "num": 12, "duration": 2})", true, 2.0f / 30.0f},
      {R"({"duration": 2})", true, std::nullopt},  // framerate 0
      {R"({"framerate": 30, "duration": "2"})", true, std::nullopt},
      {R"({"framerate": -30, "duration": 2})", true, std::nullopt},
      {"[1, 2]", false, std::nullopt},
      {"not json", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<BMJson> parsed = BMJson::CreateFromJSON(c.text);
    ASSERT_EQ(parsed.has_value(), c.parses) << c.text;
    if (parsed) EXPECT_EQ(parsed->SecondsPerFrame(), c.seconds) << c.text;
  }
}

}  // namespace
}  // namespace ADV::Stage
