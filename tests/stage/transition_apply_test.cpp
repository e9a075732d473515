/*
 * Checks the arithmetic behind a transition at a single, already eased value, with no host or
 * frame loop. ApplyToScale turns a start depth and a depth change into a scale, ApplyToPosition
 * works out the matching position, and ApplyTo writes position, scale, rotation and alpha through
 * a controller. Expected scales come from ScriptParser::ConvertZtoScale, so the tests fix which
 * depth is looked up and not the depth-to-scale formula. The last tests cover the Control record's
 * text and copies, and reading depth and anchor back from a transform.
 */
#include <gtest/gtest.h>

#include <limits>

#include "script/script_parser.h"
#include "tween/stage_coordinates.h"
#include "tween/transition.h"
#include "stage_test_support.h"

namespace ADV::Stage {
namespace {

using Common::ScriptParser;
using Testing::Change;
using Testing::StageObject;

// Rotation and alpha keep the record's defaults, 0 and 1.
Transition::Control StartAt(float x, float y, int z) {
  Transition::Control start;
  start.position = {x, y, 0.0f};
  start.z = z;
  return start;
}

struct DepthCase {
  int originalZ;
  int changeZ;
  float ease;
  int scaledDepth;   // the depth whose scale is used: the change rounded, halves to even
  float storedDepth; // the third component: unrounded
};

TEST(TransitionApplyToScale, RoundsTheDepthChangeHalfToEvenButStoresItUnrounded) {
  // Only the 2.5 row tells halves-to-even from halves-away-from-zero, which would give 3; 1.5, 3.5
  // and -1.5 come out the same under both rules.
  const DepthCase cases[] = {
      {0, 3, 0.5f, 2, 1.5f},       // 1.5 -> 2
      {0, 5, 0.5f, 2, 2.5f},       // 2.5 -> 2
      {0, 7, 0.5f, 4, 3.5f},       // 3.5 -> 4
      {100, -3, 0.5f, 98, 98.5f},  // -1.5 -> -2
      {0, 1000, 0.3f, 300, 300.0f},
      {-200, 1000, 1.0f, 800, 800.0f},
      {50, 40, 0.0f, 50, 50.0f},
  };
  for (const DepthCase& c : cases) {
    const Engine::Vector3 scale = Transition::ApplyToScale(StartAt(0, 0, c.originalZ), Change(0, 0, c.changeZ), c.ease);
    const float s = ScriptParser::ConvertZtoScale(c.scaledDepth);
    EXPECT_EQ(scale, (Engine::Vector3{s, s, c.storedDepth})) << c.originalZ << " + " << c.changeZ << " x " << c.ease;
  }
}

TEST(TransitionApplyToScale, HugeDepthsSaturateInsteadOfOverflowing) {
  // The sum, 4,000,000,000, does not fit 32 bits and would wrap to -294,967,296, a depth on the
  // other side of the screen plane. It has to stop at the largest int instead.
  const Engine::Vector3 scale = Transition::ApplyToScale(StartAt(0, 0, 2'000'000'000), Change(0, 0, 2'000'000'000), 1.0f);
  const float s = ScriptParser::ConvertZtoScale(2'147'483'647);
  EXPECT_EQ(scale.x, s);
}

TEST(TransitionApplyTo, DepthPullsTowardsTheCentreWhateverThePivot) {
  const float s = ScriptParser::ConvertZtoScale(1000);
  for (const Engine::Vector2 pivot : {Engine::Vector2{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
    StageObject object;
    object.rect.Pivot(pivot);
    object.rect.LocalPosition({100.0f, 0.0f, 0.0f});
    // The change has no x or y part, so the whole shift from 100 to 100 * s comes from the depth.
    // The pivot must not enter into it, unlike the anchor in the position cases below.
    Transition::ApplyTo(object.controller, StartAt(100, 0, 0), Change(0, 0, 1000), {0.5f, 0.5f}, 1.0f);
    EXPECT_FLOAT_EQ(object.rect.LocalPosition().x, 100.0f * s) << pivot.x << "," << pivot.y;
    EXPECT_FLOAT_EQ(object.rect.LocalPosition().y, 0.0f);
    EXPECT_EQ(object.rect.LocalScale(), (Engine::Vector3{s, s, 1000.0f}));
  }
}

struct PositionCase {
  const char* name;
  Engine::Vector2 anchor;
  Transition::Control original;
  Transition::Control to;
  float ease;
  Engine::Vector2 expected;
};

TEST(TransitionApplyToPosition, MovesInDepthNeutralUnitsAboutTheStageCentre) {
  const float s1000 = ScriptParser::ConvertZtoScale(1000);
  const float s500 = ScriptParser::ConvertZtoScale(500);
  // The start position is in units at its own depth, the move in units at depth 0. That is why the
  // last row stays at -30, 7 although its depth is 500, while a move of 100 at depth 1000 shrinks
  // to 100 * s1000. In the corner row the object lies 640 left of the centre; scaled, that is 640
  // * s1000, and measured from the corner again 640 - 640 * s1000.
  const PositionCase cases[] = {
      {"plain move at the screen plane", {0.5f, 0.5f}, StartAt(10, 20, 0), Change(100, -50), 0.5f, {60, -5}},
      {"a far object covers fewer units", {0.5f, 0.5f}, StartAt(0, 0, 1000), Change(100, 0), 1.0f, {100 * s1000, 0}},
      // Anchored at the bottom-left corner, sitting on it: the stage centre is at (640, 360).
      {"zoom from a corner anchor", {0.0f, 0.0f}, StartAt(0, 0, 0), Change(0, 0, 1000), 1.0f,
       {640 - 640 * s1000, 360 - 360 * s1000}},
      {"half-way zoom uses the half-way depth", {0.5f, 0.5f}, StartAt(200, 100, 0), Change(0, 0, 1000), 0.5f,
       {200 * s500, 100 * s500}},
      {"ease 0 is the start", {1.0f, 0.5f}, StartAt(-30, 7, 500), Change(90, 90, -500), 0.0f, {-30, 7}},
  };
  for (const PositionCase& c : cases) {
    const Engine::Vector3 p = Transition::ApplyToPosition(c.original, c.to, {0.5f, 0.5f}, c.anchor, c.ease);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_EQ(p.z, 0.0f) << c.name;
  }
}

TEST(TransitionApplyTo, WritesRotationAndMixesAlpha) {
  StageObject object;
  Transition::Control start = StartAt(0, 0, 0);
  start.rotation = 10.0f;
  start.alpha = 0.2f;
  object.image.Color({0.1f, 0.2f, 0.3f, 0.2f});
  // Rotation adds a share of the change, 10 + 90 * 0.5 = 55. Alpha goes from the start towards the
  // target, 0.2 + (1.0 - 0.2) * 0.5 = 0.6; as an offset it would be 0.7.
  Transition::ApplyTo(object.controller, start, Change(0, 0, 0, 90.0f, 1.0f), {0.5f, 0.5f}, 0.5f);
  EXPECT_EQ(object.controller.Rotate(), (Engine::Vector3{0, 0, 55.0f}));
  EXPECT_EQ(object.rect.LocalEulerAngles(), (Engine::Vector3{0, 0, 55.0f}));
  EXPECT_FLOAT_EQ(object.controller.Alpha(), 0.6f);  // the target alpha is absolute
  EXPECT_EQ(object.image.Color().r, 0.1f);           // colour kept
}

TEST(TransitionControl, DefaultsCopiesAndText) {
  const Transition::Control defaults;
  // The text leaves out size, so size needs its own check.
  EXPECT_EQ(defaults.ToString(), "::Control = { x:0, y:0, z:0, r:0, a:1 }");
  EXPECT_EQ(defaults.size, (Engine::Vector2{1.0f, 1.0f}));
  Transition::Control control = Change(1.5f, -2.25f, 3, 45.0f, 0.5f);
  EXPECT_EQ(control.ToString(), "::Control = { x:1.5, y:-2.25, z:3, r:45, a:0.5 }");
  Transition::Control clone = control.Clone();
  clone.position.x = 1.0f / 3.0f;
  EXPECT_EQ(control.position.x, 1.5f);
  EXPECT_EQ(clone.ToString(), "::Control = { x:0.3333333, y:-2.25, z:3, r:45, a:0.5 }");
}

TEST(StageCoordinatesDepth, ReadBackTruncatesAndSaturates) {
  // Reading back cuts towards zero, so a stored depth of 98.5 reads as 98 and -1.9 as -1, not -2.
  // Values an int cannot hold need handling before the cast, which C++ leaves undefined for them.
  EXPECT_EQ(StageCoordinates::DepthOf({1, 1, 1.9f}), 1);
  EXPECT_EQ(StageCoordinates::DepthOf({1, 1, -1.9f}), -1);
  EXPECT_EQ(StageCoordinates::DepthOf({1, 1, 1e20f}), 2147483647);
  EXPECT_EQ(StageCoordinates::DepthOf({1, 1, std::numeric_limits<float>::quiet_NaN()}), 0);
  Engine::StageTransform rect;
  rect.AnchorMin({0.0f, 0.2f});
  rect.AnchorMax({1.0f, 0.4f});
  // The anchor is the midpoint of the two corners: (0 + 1) / 2 and (0.2 + 0.4) / 2.
  const Engine::Vector2 anchor = StageCoordinates::GetAnchor(rect);
  EXPECT_FLOAT_EQ(anchor.x, 0.5f);
  EXPECT_FLOAT_EQ(anchor.y, 0.3f);
}

}  // namespace
}  // namespace ADV::Stage
