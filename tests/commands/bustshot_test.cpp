// The character-sprite commands on a pool of sprites, from script lines as the reader makes them.
#include "commands/bustshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/gen3/draw_sprite.h"
#include "commands/gen3/fade_sprite.h"
#include "commands/gen3/float_bustshot.h"
#include "commands/gen3/register_route_info.h"
#include "commands/gen3/start_movement_of_bs_by_route_info.h"
#include "script/script_parser.h"
#include "stage/sprite_test_support.h"

namespace {

using ADV::Commands::Bustshot;
using ADV::Common::ScriptCommand;
using ADV::Stage::BustshotController;
using ADV::Stage::Testing::SpriteStage;

// Runs one line through the real parser, so the tests depend on the same reading of names, layers
// and parameters as a script does. If nothing comes out, the expectation fails and an empty
// command is returned, so the optional is never read while empty.
ScriptCommand Parse(const std::string& line) {
  ADV::Common::ScriptParser parser;
  parser.Load(line + "\n", "test.txt", 0);
  std::optional<ScriptCommand> command = parser.Next();
  EXPECT_TRUE(command.has_value()) << line;
  return command.value_or(ScriptCommand());
}

// The fixture owns a stage with its pool of sprites, and each script line goes through `Run`.
// Tests then read the sprites with `B` and advance time through `stage_`, since `Run` itself moves
// no frames.
class BustshotCommandTest : public ::testing::Test {
 protected:
  BustshotCommandTest() {
    // The pictures must be known before a line names them. All four have the same size, so an
    // expression can lie on the body as a layer.
    body_ = stage_.textures.Add("body", 400, 800);
    stage_.textures.Add("smile", 400, 800);
    stage_.textures.Add("frown", 400, 800);
    stage_.textures.Add("blink", 400, 800);
  }
  // Runs a line; returns how often it continued by the end of the frames.
  int Run(const std::string& line, int skip = -1) {
    // A continuation may run long after this call (a later line cuts the motion short).
    counts_.push_back(std::make_shared<int>(0));
    // The lambda copies the shared pointer, so a late continuation still has a live counter.
    // `counts_` keeps it too, and its last entry belongs to the latest line.
    auto counter = counts_.back();
    auto next = [counter] { ++*counter; };
    const ScriptCommand command = Parse(line);
    // Actions starting with `@` that have a class of their own are picked by name. Everything
    // else, such as `bustshot1`, `sprite` or a line with a leading dot, goes to `Bustshot::Run`,
    // the only one given the seen list.
    if (command.action == "@RegisterRouteInfo") {
      ADV::Commands::Gen3::RegisterRouteInfo::Run(*stage_.manager, command, next, skip);
    } else if (command.action == "@StartMovementOfBSByRouteInfo") {
      ADV::Commands::Gen3::StartMovementOfBSByRouteInfo::Run(*stage_.manager, command, next, skip);
    } else if (command.action == "@FloatBustshot") {
      ADV::Commands::Gen3::FloatBustshot::Run(*stage_.manager, command, next, skip);
    } else if (command.action == "@DrawSprite" || command.action == "@DrawSpriteEx") {
      ADV::Commands::Gen3::DrawSprite::Run(*stage_.manager, command, next, skip);
    } else if (command.action == "@FadeSprite") {
      ADV::Commands::Gen3::FadeSprite::Run(*stage_.manager, command, next, skip);
    } else {
      Bustshot::Run(*stage_.manager, command, next, skip, &seen_);
    }
    // No time has passed yet, so 1 means the line continued at once and 0 means the script is
    // waiting.
    return *counter;
  }
  // Runs a line and the given seconds; returns how often it continued.
  int RunFor(const std::string& line, double seconds, int skip = -1) {
    // The value of `Run` is dropped on purpose: the counter is read again after the seconds have
    // passed, so it includes continuations that came late.
    Run(line, skip);
    auto counter = counts_.back();
    stage_.Seconds(seconds);
    return *counter;
  }
  // The pointer is dereferenced unchecked, so `i` must lie inside the pool.
  BustshotController& B(int i) { return *stage_.manager->GetBustshot(i); }
  static bool Finite(const BustshotController& s) {
    // `transform()` is not callable on a const sprite. The cast is only used for reading.
    auto& t = const_cast<BustshotController&>(s).transform();
    const Engine::Vector3 p = t.LocalPosition();
    const Engine::Vector3 k = t.LocalScale();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(k.x) && std::isfinite(s.Alpha());
  }

  SpriteStage stage_;
  Engine::UI::TextureRef body_;
  std::vector<std::string> seen_;
  std::vector<std::shared_ptr<int>> counts_;
};

TEST_F(BustshotCommandTest, AHiddenBustshotEntersWhereItIsToldAndRecordsTheSeenPicture) {
  // The line has no `TIME`, and 0.6 seconds is enough for the default entrance to finish. Many
  // tests here use the same wait to start from a sprite at rest.
  EXPECT_EQ(RunFor("bustshot1 body X:100 Y:20 Z:500", 0.6), 1);
  BustshotController& s = B(1);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_EQ(s.GetPositionX(), 100);
  EXPECT_EQ(s.GetPositionY(), 20);
  EXPECT_EQ(s.SavedDepth(), 500);
  EXPECT_FLOAT_EQ(s.Alpha(), 1.0f);
  EXPECT_EQ(seen_, (std::vector<std::string>{"body"}));
  // Showing `body` again must not list it a second time.
  RunFor("bustshot1 body X:200", 0.6);
  RunFor("bustshot2 +smile", 0.6);  // no body to keep: nothing is seen
  EXPECT_EQ(seen_, (std::vector<std::string>{"body"}));
}

// The number after the arrow is a place, not a distance: `<200` ends at X -200 and `>0` at X 0.
// Read as a distance, `>0` would leave the sprite wherever the first move was cut.
TEST_F(BustshotCommandTest, ShorthandMovesGoToAnAbsolutePlaceKeepingTheLayers) {
  RunFor("bustshot1 body+smile X:50", 0.6);
  EXPECT_EQ(RunFor("bustshot1 <200", 0.25), 0);
  EXPECT_EQ(RunFor("bustshot1 >0", 0.0), 0);  // a new move cuts the first one short
  stage_.Seconds(0.6);
  EXPECT_EQ(B(1).GetPositionX(), 0);
  EXPECT_EQ(B(1).LayerName(1), "smile");
  EXPECT_EQ(RunFor("bustshot1 <200", 0.6), 1);
  EXPECT_EQ(B(1).GetPositionX(), -200);
  // On a hidden bustshot a shorthand only continues.
  EXPECT_EQ(Run("bustshot2 <200"), 1);
  EXPECT_FALSE(B(2).IsVisible());
}

TEST_F(BustshotCommandTest, AHopGoesUpByItsLengthAndBack) {
  RunFor("bustshot0 body", 0.6);
  int continued = 0;
  // Called directly with a null seen list and a local counter, because the test needs to sample
  // the height after each single frame.
  Bustshot::Run(*stage_.manager, Parse("bustshot0 ^40"), [&] { ++continued; }, -1, nullptr);
  float highest = 0;
  for (int frame = 0; frame < 20; ++frame) {
    stage_.Frames(1);
    highest = std::max(highest, B(0).transform().LocalPosition().y);
  }
  // The top of the hop may fall between two frames, so the highest sample is allowed to miss 40 by
  // 2. The landing has to be exact.
  EXPECT_NEAR(highest, 40.0f, 2.0f);
  EXPECT_FLOAT_EQ(B(0).transform().LocalPosition().y, 0.0f);
  EXPECT_EQ(continued, 1);
}

// A name starting with `+` has an empty first part, which leaves layer 0 alone. Only layer 1
// changes, and the body has to stay visible while the expressions fade into each other.
TEST_F(BustshotCommandTest, AnEmptyFirstNameKeepsTheBodyAndCrossFadesTheExpression) {
  RunFor("bustshot0 body+smile", 0.6);
  Run("bustshot0 +frown");
  EXPECT_EQ(B(0).LayerName(0), "body");
  EXPECT_EQ(B(0).LayerName(1), "frown");
  EXPECT_TRUE(B(0).CrossFading());
  EXPECT_EQ(stage_.renderer.Float(B(0).Material(), "tex0visible"), 1.0f);
}

TEST_F(BustshotCommandTest, ALayerLeftOutOfTheListIsDroppedAndNoLongerNamed) {
  // The state dump reports these names: a stale one shows a layer that is not drawn.
  RunFor("bustshot0 body+smile+blink", 0.6);
  RunFor("bustshot0 +frown", 0.6);
  EXPECT_EQ(B(0).LayerName(1), "frown");
  EXPECT_EQ(B(0).LayerName(2), "");
  EXPECT_EQ(stage_.renderer.Float(B(0).Material(), "tex2visible"), 0.0f);
}

TEST_F(BustshotCommandTest, AsynchronousLinesWaitForEachOtherAndStartTogether) {
  // The leading dot queues the line: it continues immediately, but the sprite stays hidden until
  // `Execute` starts everything queued.
  EXPECT_EQ(Run(".bustshot1 body X:-200"), 1);
  EXPECT_EQ(Run(".bustshot2 body X:200"), 1);
  EXPECT_FALSE(B(1).IsVisible());
  int continued = 0;
  stage_.manager->Execute([&] { ++continued; });
  EXPECT_TRUE(B(1).IsVisible());
  EXPECT_TRUE(B(2).IsVisible());
  stage_.Seconds(0.6);
  // Two motions were started, yet the callback of `Execute` runs once, not once for each sprite.
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(B(1).GetPositionX(), -200);
  EXPECT_EQ(B(2).GetPositionX(), 200);
}

TEST_F(BustshotCommandTest, OrderIsIgnoredOnALayerChange) {
  RunFor("bustshot0 body ORDER:3", 0.6);
  EXPECT_EQ(B(0).order, 3);
  // Each frame of a change is written as layers, a colon and a time in milliseconds. The `ORDER`
  // on such a line must not replace the 3 set when the sprite was shown.
  Run("bustshot0 change body+smile:0 body+blink:100 TIME:0 ORDER:9");
  EXPECT_EQ(B(0).order, 3);
}

TEST_F(BustshotCommandTest, ALayerChangeSetsItsFramesAtTheirTimes) {
  RunFor("bustshot0 body", 0.6);
  // The change continues at once, although its last frame is due only after 400 ms.
  EXPECT_EQ(Run("bustshot0 change +smile:0 +blink:200 +frown:400 TIME:0"), 1);
  stage_.Frames(1);
  EXPECT_EQ(B(0).LayerName(1), "smile");
  // One frame and 0.25 seconds make about 267 ms, which is past `blink` at 200 and before `frown`
  // at 400.
  stage_.Seconds(0.25);
  EXPECT_EQ(B(0).LayerName(1), "blink");
  // Going on to the next message finishes the change early and jumps to its last frame.
  B(0).OnMessageNext();
  EXPECT_EQ(B(0).LayerName(1), "frown");
}

// Both kinds of skip value are used, 5 and 0. No frames pass in this test, so each line must reach
// its end state inside `Run`: the final place, the last frame of a change, or a hidden sprite.
TEST_F(BustshotCommandTest, WhileSkippingEverythingHappensAtOnce) {
  EXPECT_EQ(Run("bustshot0 body X:300 TIME:2000", 5), 1);
  EXPECT_EQ(B(0).GetPositionX(), 300);
  EXPECT_EQ(Run("bustshot0 change +smile:100 +blink:200 TIME:50", 0), 1);
  EXPECT_EQ(B(0).LayerName(1), "blink");
  EXPECT_EQ(Run("bustshot0 erase TIME:2000", 0), 1);
  EXPECT_FALSE(B(0).IsVisible());
}

TEST_F(BustshotCommandTest, EraseLeavesAndContinuesWhenGone) {
  RunFor("bustshot0 body", 0.6);
  // After 0.1 of 0.3 seconds the script still waits. The next 0.3 seconds go well past the end.
  EXPECT_EQ(RunFor("bustshot0 erase TIME:300", 0.1), 0);
  stage_.Seconds(0.3);
  EXPECT_FALSE(B(0).IsVisible());
}

TEST_F(BustshotCommandTest, ShakesContinueAtOnceAndAnEndlessOneRunsUntilStopped) {
  RunFor("bustshot0 body", 0.6);
  EXPECT_EQ(Run("bustshot0 quake LEVEL:20 VECTOR:0 TIME:-1"), 1);
  stage_.Frames(5);
  EXPECT_TRUE(B(0).isQuake);
  EXPECT_EQ(Run("bustshot0 quakestop"), 1);
  EXPECT_FALSE(B(0).isQuake);
  // Stopping must put the sprite's parent back exactly at its resting place, Y -360, with no
  // remainder of the shake.
  EXPECT_EQ(B(0).Parent().transform().LocalPosition(), (Engine::Vector3{0.0f, -360.0f, 0.0f}));
}

// Whatever a line contains, it must continue exactly once: never continuing would hang the script,
// and continuing twice would run the following line twice.
TEST_F(BustshotCommandTest, BadLinesContinueOnceAndLeaveNothingBroken) {
  RunFor("bustshot0 body", 0.6);
  const char* lines[] = {
      "bustshot9 body",           // outside the pool
      "bustshot[300] body",       //
      "bustshot[99999999999] body", //
      "bustshot NUMBER:1.5 body", // not a whole number
      "sprite NUMBER:abc body",   //
      "bustshot0 ^up",            // a hop length that is not a number
      "bustshot0 body TIME:-500", // a negative time
      "bustshot0 body TIME:1e30", // a huge one
      "bustshot0 body X:2147483647 Z:2147483647",
      "bustshot0 body IX:-2147483648 X:2147483647",
      "bustshot0 change",         // no frames
      "bustshot0 order",
      "bustshot0 mono",
      "bustshot0 recipL50D50",
  };
  for (const char* line : lines) {
    RunFor(line, 0.1);
    // Ends motions that are still running, so a line with a very long time can also be checked
    // after 0.1 seconds.
    stage_.manager->LastEventSkip();
    EXPECT_EQ(*counts_.back(), 1) << line;
    // The whole pool is checked, since a misread number could just as well reach a sprite other
    // than 0.
    for (BustshotController* s : stage_.manager->GetBustshots()) EXPECT_TRUE(Finite(*s)) << line;
  }
}

TEST_F(BustshotCommandTest, RegisteredRouteSegmentsRunInTurn) {
  RunFor("bustshot0 body", 0.6);
  EXPECT_EQ(Run("@RegisterRouteInfo X:100 TIME:500"), 1);
  EXPECT_EQ(Run("@RegisterRouteInfo Y:50 TIME:500"), 1);
  EXPECT_EQ(Run("@StartMovementOfBSByRouteInfo NUMBER:0"), 1);
  // Starting the movement takes the registered segments out of the cache, so a later start does
  // not repeat them.
  EXPECT_TRUE(stage_.manager->routesCache.empty());
  stage_.Seconds(0.55);
  // At 0.55 seconds the first segment of 500 ms is over and the second has begun, so X has arrived
  // while Y is still moving. The exact places are checked after the second segment.
  EXPECT_NEAR(B(0).transform().LocalPosition().x, 100.0f, 1e-3f);
  stage_.Seconds(0.5);
  EXPECT_EQ(B(0).GetPositionX(), 100);
  EXPECT_EQ(B(0).GetPositionY(), 50);
  // A run without registered segments leaves the bustshot where it is.
  EXPECT_EQ(Run("@StartMovementOfBSByRouteInfo NUMBER:0"), 1);
  EXPECT_EQ(B(0).GetPositionX(), 100);
}

// A speed of 20 with a `VECTOR` of 0 gives no motion, so the parent is still at its resting place
// after the full second.
TEST_F(BustshotCommandTest, AFloatWithAZeroDirectionOrSpeedDoesNotMove) {
  RunFor("bustshot0 body", 0.6);
  EXPECT_EQ(Run("@FloatBustshot NUMBER:0 INIT_SPEED:20 VECTOR:0 TIME:1000"), 1);
  stage_.Seconds(1.0);
  EXPECT_EQ(B(0).Parent().transform().LocalPosition(), (Engine::Vector3{0.0f, -360.0f, 0.0f}));
}

TEST_F(BustshotCommandTest, APlayOnceAnimationWhileSkippingShowsItsLastFrame) {
  stage_.textures.Add("fx/a", 200, 200);
  const Engine::UI::TextureRef last = stage_.textures.Add("fx/b", 200, 200);
  stage_.folders["fx"] = {"fx/a", "fx/b"};
  stage_.texts["fx"] = R"({"framerate": 0, "num": 2, "duration": 2})";  // framerate 0: the default time
  // The skip state is set on the stage as well as passed to the command, so that both agree.
  stage_.skip = 0;
  EXPECT_EQ(Run("@DrawSprite NUMBER:0 FILE:fx.bm TYPE:2", 0), 1);
  BustshotController& s = *stage_.manager->GetSprite(0);
  EXPECT_TRUE(s.IsVisible());
  // `TYPE:2` plays once, and while skipping it goes straight to the final picture, `fx/b`. The
  // sprite stays visible.
  EXPECT_EQ(s.Image().Texture(), last);
  // With a frame rate of 0 no duration can be worked out by division, so the default of 1/15
  // second is used.
  EXPECT_FLOAT_EQ(s.animationDuration, 0.06666667f);
}

TEST_F(BustshotCommandTest, AStillSpriteFadesAwayToItsTarget) {
  EXPECT_EQ(Run("@DrawSprite NUMBER:1 FILE:body X:10 TIME:0"), 1);
  BustshotController& s = *stage_.manager->GetSprite(1);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_EQ(s.PosX(), 10);
  // Unlike the drawing with `TIME:0`, the fade makes the script wait, so nothing has continued
  // yet. After 0.6 seconds the 500 ms are over and the sprite is hidden.
  EXPECT_EQ(Run("@FadeSprite NUMBER:1 X:60 TIME:500"), 0);
  stage_.Seconds(0.6);
  EXPECT_FALSE(s.IsVisible());
}

}  // namespace
