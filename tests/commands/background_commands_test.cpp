// `bg` and `scene`: how long they take in each skip state, what their sub-actions do, the seen
// list, and the scene's bookkeeping.
#include <gtest/gtest.h>

#include <string>

#include "commands/bg.h"
#include "commands/scene.h"
#include "engine/core/log.h"
#include "stage_command_harness.h"

namespace ADV::Commands {
namespace {

using Testing::Command;
using Testing::StageCommandHarness;

// In these cases a `skip` of -1 is normal play, and 0 and 5 are the two kinds of skipping.
// `frames` is the exact number of frames until the script goes on.
struct TimingCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> parameters;
  int skip;
  bool beforeLoadPoint;
  int frames;  // two for the capture, then the wipe and the frame after it
};

class BackgroundTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(BackgroundTiming, CaptureThenWipe) {
  for (const bool scene : {false, true}) {
    // Each command gets its own harness, so the count of window hides starts from zero for both.
    StageCommandHarness h;
    if (GetParam().beforeLoadPoint) h.manager->LoadEnd = 1000;
    Bg bg;
    Scene sceneCommand;
    // Both branches must have one type, so the cast turns `sceneCommand` into the shared base and
    // `bg` follows.
    ADV::Commands::Base::ICommand& handler = scene ? static_cast<ADV::Commands::Base::ICommand&>(sceneCommand) : bg;
    const auto command = Command(scene ? "scene" : "bg", "", GetParam().parameters);
    EXPECT_EQ(h.Run(handler, command, GetParam().skip), GetParam().frames) << GetParam().name << " scene " << scene;
    EXPECT_EQ(h.Background().BackgroundName(), "bg_station");
    EXPECT_EQ(h.window.hides, 1);
  }
}

// Half a second more adds 30 frames (34 to 64), which is 60 frames a second. A zero or negative
// time leaves the two capture frames alone, while text and `inf` fall back to the default half
// second and so give 34 again.
INSTANTIATE_TEST_SUITE_P(
    SkipStates, BackgroundTiming,
    testing::Values(TimingCase{"DefaultHalfSecond", {{"FILE", "bg_station"}}, -1, false, 34},
                    TimingCase{"OneSecond", {{"FILE", "bg_station"}, {"TIME", "1000"}}, -1, false, 64},
                    TimingCase{"NoTime", {{"FILE", "bg_station"}, {"TIME", "0"}}, -1, false, 2},
                    TimingCase{"PlayerSkips", {{"FILE", "bg_station"}}, 5, false, 2},
                    TimingCase{"FastForward", {{"FILE", "bg_station"}}, 0, false, 2},
                    TimingCase{"BeforeTheLoadPoint", {{"FILE", "bg_station"}}, -1, true, 2},
                    TimingCase{"NegativeTime", {{"FILE", "bg_station"}, {"TIME", "-500"}}, -1, false, 2},
                    TimingCase{"NotANumber", {{"FILE", "bg_station"}, {"TIME", "soon"}}, -1, false, 34},
                    TimingCase{"Infinite", {{"FILE", "bg_station"}, {"TIME", "inf"}}, -1, false, 34}),
    [](const auto& info) { return std::string(info.param.name); });

// The cut is pinned between two points: the script must still be waiting after one minute (3602
// frames), and must have gone on after 32460 more, 36062 in all or about 601 seconds.
TEST(BackgroundCommand, AHugeTimeIsCutToTheLongestWait) {
  StageCommandHarness h;
  Bg bg;
  Engine::Log::Capture log;
  // The test calls `Call` directly instead of `h.Run`, because it has to look at `continued`
  // between two stretches of frames. So it hands over the manager itself.
  bg.Manager(h.manager.get());
  bool continued = false;
  bg.Call(Command("bg", "", {{"FILE", "bg_station"}, {"TIME", "1e12"}}), [&] { continued = true; }, -1);
  EXPECT_TRUE(log.Contains("TIME"));
  h.Frames(2 + 60 * 60);
  EXPECT_FALSE(continued);
  h.Frames(60 * 541);
  EXPECT_TRUE(continued);
}

// These sub-actions take no frames and ignore `FILE`: the background name stays empty and the
// overlay is never switched on. Hiding the message window is the one effect that remains.
TEST(BackgroundCommand, SubActionsThatKeepTheBackgroundStillHideTheWindow) {
  for (const char* sub : {"rotate", "scroll", "quake", "quakestop", "enlarge", "wait"}) {
    StageCommandHarness h;
    Bg bg;
    EXPECT_EQ(h.Run(bg, Command("bg", sub, {{"FILE", "bg_station"}}), -1), 0) << sub;
    EXPECT_EQ(h.window.hides, 1) << sub;
    EXPECT_EQ(h.Background().BackgroundName(), "") << sub;
    EXPECT_FALSE(h.Background().overlay().Enabled()) << sub;
  }
}

TEST(BackgroundCommand, EraseWaitsForTheWindowToBeGone) {
  StageCommandHarness h;
  Bg bg;
  h.Run(bg, Command("bg", "", {{"FILE", "bg_station"}, {"TIME", "0"}}), -1);
  // The window comes back once after being hidden, so the erase has to hide it a second time. With
  // the hide of the first `bg` that makes three.
  h.window.showAgainOnce = true;
  EXPECT_EQ(h.Run(bg, Command("bg", "erase", {{"TIME", "0"}}), -1), 2);
  EXPECT_EQ(h.window.hides, 3);
  EXPECT_EQ(h.Background().BackgroundName(), "");
  // An erased background is opaque black rather than transparent.
  EXPECT_EQ(h.Background().image().Color(), (Engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(h.clears, 0);  // bg keeps the sprites, also when erasing
}

TEST(BackgroundCommand, ColoursAndMissingPicturesAreSeenOnce) {
  StageCommandHarness h;
  Bg bg;
  // The same colour is shown twice, so the list below proves that a second showing adds no second
  // entry.
  for (int i = 0; i < 2; ++i) h.Run(bg, Command("bg", "", {{"FILE", "#FF0000"}, {"TIME", "0"}}), -1);
  h.Run(bg, Command("bg", "", {{"TIME", "0"}}), -1);  // no FILE: nothing to remember
  EXPECT_EQ(h.saves.GlobalData().AlreadySawCGList, std::vector<std::string>{"#FF0000"});
  EXPECT_EQ(h.Background().FillColor(), (Engine::Color{1, 1, 1, 1}));  // the missing name is white
}

TEST(BackgroundCommand, MissingMasksAreLoggedAndGoGrey) {
  StageCommandHarness h;
  Bg bg;
  Engine::Log::Capture log;
  bg.Manager(h.manager.get());
  bg.Call(Command("bg", "", {{"FILE", "bg_station"}, {"MASK", "mask_none"}}), [] {}, -1);
  // Two frames bring the command past its capture, after which the overlay has its mask.
  h.Frames(2);
  EXPECT_TRUE(log.Contains("mask_none"));
  // A mask that cannot be found is replaced by the overlay's own grey texture, so the wipe still
  // has something to work with.
  EXPECT_EQ(h.Background().overlay().MaskTexture().id, h.Background().overlay().Gray().id);
}

TEST(BackgroundCommand, WithoutAStageTheScriptGoesOnAtOnce) {
  // `false` builds the harness without a stage. Both commands must then continue in zero frames
  // and still record the seen pictures, in the order they were run.
  StageCommandHarness h(false);
  Bg bg;
  Scene scene;
  EXPECT_EQ(h.Run(bg, Command("bg", "", {{"FILE", "bg_station"}}), -1), 0);
  EXPECT_EQ(h.Run(scene, Command("scene", "", {{"FILE", "bg_night"}}, 42), -1), 0);
  EXPECT_EQ(h.manager->PrevSceneLineNumber, 42);  // the bookkeeping does not need a stage
  EXPECT_EQ(h.saves.GlobalData().AlreadySawCGList, (std::vector<std::string>{"bg_station", "bg_night"}));
}

// The two flags at the end are separate because a replay clears the choices without arming the
// instant save.
struct SceneCase {
  const char* name;
  int skip;
  bool replay;
  bool armsInstantSave;
  bool clearsChoices;
};

class SceneBookkeeping : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneBookkeeping, StartsANewScene) {
  StageCommandHarness h;
  Scene scene;
  // The flag is static and outlives the harness, so it is put back to false right after the run.
  // Otherwise the tests that follow would start in replay mode.
  ADV::Manager::ADVManager::SceneReplayMode = GetParam().replay;
  // The choices and the continue line are filled beforehand, so that clearing them can be seen.
  h.manager->Choices = {1, 0, 2};
  h.manager->continueTextStartLine = 7;
  // The harness may have written before the command runs, so the check below is on the difference:
  // a scene writes the global data exactly once.
  const int globalWritesBefore = h.saves.GlobalWrites();
  EXPECT_EQ(h.Run(scene, Command("scene", "", {{"FILE", "bg_station"}, {"TIME", "0"}}, 120), GetParam().skip), 2);
  ADV::Manager::ADVManager::SceneReplayMode = false;
  EXPECT_EQ(h.window.armed, GetParam().armsInstantSave ? 1 : 0);
  EXPECT_EQ(h.manager->InstantSaveArmed, GetParam().armsInstantSave);
  EXPECT_EQ(h.manager->Choices.empty(), GetParam().clearsChoices);
  EXPECT_EQ(h.window.continuedEnded, 1);
  EXPECT_FALSE(h.manager->continueTextStartLine.has_value());
  EXPECT_EQ(h.saves.GlobalWrites(), globalWritesBefore + 1);
  EXPECT_EQ(h.manager->PrevSceneLineNumber, 120);
  EXPECT_EQ(h.clears, 1);
  // One scene asks for exactly one release of unused pictures, whatever the skip state.
  EXPECT_EQ(h.counting.releases, 1);
  EXPECT_EQ(h.saves.GlobalData().AlreadySawCGList, std::vector<std::string>{"bg_station"});
}

// A skip of 3 behaves like normal play here. A skip of 0 leaves the choices in place and does not
// arm the save.
INSTANTIATE_TEST_SUITE_P(States, SceneBookkeeping,
                         testing::Values(SceneCase{"Playing", -1, false, true, true},
                                         SceneCase{"PlayerSkips", 3, false, true, true},
                                         SceneCase{"FastForward", 0, false, false, false},
                                         SceneCase{"Replay", -1, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneCommand, EraseClearsTheSpritesToo) {
  StageCommandHarness h;
  Scene scene;
  // With a time of 0 an erase takes the same two frames as a picture does.
  EXPECT_EQ(h.Run(scene, Command("scene", "erase", {{"TIME", "0"}}), -1), 2);
  EXPECT_EQ(h.clears, 1);
  EXPECT_EQ(h.Background().BackgroundName(), "");
  // Other sub-actions show the picture, even those bg keeps the background for.
  EXPECT_EQ(h.Run(scene, Command("scene", "quake", {{"FILE", "bg_station"}, {"TIME", "0"}}), -1), 2);
  // `bg quake` would have left the name empty; `scene quake` sets it.
  EXPECT_EQ(h.Background().BackgroundName(), "bg_station");
}

}  // namespace
}  // namespace ADV::Commands
