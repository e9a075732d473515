// `film`, `flash`, `quake`, `quakeex` and the black, white and fade films: which look each
// gives, how long the script waits, and forgiving readings of bad numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/film.h"
#include "commands/flash.h"
#include "commands/gen3/blackout.h"
#include "commands/gen3/fade_film.h"
#include "commands/gen3/whiteout_by_sa.h"
#include "commands/quake.h"
#include "commands/quake_ex.h"
#include "engine/core/log.h"
#include "stage_command_harness.h"

namespace ADV::Commands {
namespace {

using FilmMode = ADV::Stage::FilmController::FilmMode;
using Testing::Command;
using Testing::StageCommandHarness;

// A case gives the type either as the sub-action or in the parameters. `color` is compared without
// its alpha, and `frames` is 0 when the script does not wait.
struct FilmCase {
  const char* name;
  std::string_view subAction;
  std::vector<std::pair<std::string, std::string>> parameters;
  Engine::Color color;
  FilmMode mode;
  int frames;  // until the script goes on
};

class FilmLooks : public testing::TestWithParam<FilmCase> {};

TEST_P(FilmLooks, FadeInTheLookAsked) {
  StageCommandHarness h;
  Film film;
  EXPECT_EQ(h.Run(film, Command("film", GetParam().subAction, GetParam().parameters), -1), GetParam().frames);
  // Forty more frames let a fade finish that the script did not wait for, as in the `NoWait` case.
  // Only then is the film's time certain to be 1.
  h.Frames(40);
  EXPECT_EQ(h.Film().Mode, GetParam().mode);
  EXPECT_EQ(h.Film().Time(), 1.0f);
  const Engine::Color shown = h.Film().image().Color();
  // Both alphas are set to 1, so the check covers the colour alone.
  EXPECT_EQ(shown.WithAlpha(1), GetParam().color.WithAlpha(1));
}

// The default fade costs 32 frames: 30 for half a second and 2 around it. `TYPE` beats the
// sub-action, a word counts as type 0, and a number outside the range gives a white film in normal
// mode. A colour that cannot be read falls back to the type, so `#XYZ` with type 4 is still
// negative.
INSTANTIATE_TEST_SUITE_P(
    Looks, FilmLooks,
    testing::Values(FilmCase{"Type0IsBlack", "0", {}, {0, 0, 0, 1}, FilmMode::Normal, 32},
                    FilmCase{"Type1IsWhite", "1", {}, {1, 1, 1, 1}, FilmMode::Normal, 32},
                    FilmCase{"Type2AddsWhite", "2", {}, {1, 1, 1, 1}, FilmMode::Add, 32},
                    FilmCase{"Type3IsGrey", "3", {}, {1, 1, 1, 1}, FilmMode::Monochrome, 32},
                    FilmCase{"Type4IsNegative", "4", {}, {1, 1, 1, 1}, FilmMode::Negative, 32},
                    FilmCase{"TypeOutsideIsWhite", "9", {}, {1, 1, 1, 1}, FilmMode::Normal, 32},
                    FilmCase{"TypeParameterWins", "3", {{"TYPE", "2"}}, {1, 1, 1, 1}, FilmMode::Add, 32},
                    FilmCase{"AWordIsType0", "dark", {}, {0, 0, 0, 1}, FilmMode::Normal, 32},
                    FilmCase{"AColourAndItsMode", "", {{"RGB", "#FF0000"}, {"MODE", "1"}}, {1, 0, 0, 1},
                             FilmMode::Add, 32},
                    FilmCase{"ABadColourTakesTheType", "4", {{"RGB", "#XYZ"}}, {1, 1, 1, 1}, FilmMode::Negative,
                             32},
                    FilmCase{"ModeOutsideIsNormal", "", {{"RGB", "blue"}, {"MODE", "7"}}, {0, 0, 1, 1},
                             FilmMode::Normal, 32},
                    FilmCase{"NoWait", "", {{"RGB", "#FF0000"}, {"WAIT", "FALSE"}}, {1, 0, 0, 1}, FilmMode::Normal,
                             0},
                    FilmCase{"NoTime", "3", {{"TIME", "0"}}, {1, 1, 1, 1}, FilmMode::Monochrome, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The grey look is a value in the stage's materials, not just a film on top, so the background's
// own material is checked. Erasing has to set that value back to 0, or the stage would stay grey.
TEST(FilmCommand, MonochromeGreysEveryStageMaterialAndEraseGivesColourBack) {
  StageCommandHarness h;
  Film film;
  h.Run(film, Command("film", "3"), -1);
  const Engine::Render::MaterialId background = h.Background().StageMaterial();
  EXPECT_EQ(h.renderer.Float(background, "_gray"), 1.0f);
  EXPECT_EQ(h.Run(film, Command("film", "erase"), -1), 32);
  EXPECT_EQ(h.renderer.Float(background, "_gray"), 0.0f);
  // The erase has already finished, so `wait` has nothing to wait for and takes no frames.
  EXPECT_EQ(h.Run(film, Command("film", "wait"), -1), 0);
}

// The commands share one harness and run one after the other, so each check sees the film as the
// latest command left it: normal for black, additive for white, and time 0 once faded.
TEST(FilmCommand, SkippingTakesNoTime) {
  for (const int skip : {0, 4}) {
    StageCommandHarness h;
    Film film;
    Gen3::Blackout blackout;
    Gen3::WhiteoutBySA whiteout;
    Gen3::FadeFilm fade;
    EXPECT_EQ(h.Run(film, Command("film", "1"), skip), 0);
    EXPECT_EQ(h.Run(blackout, Command("@Blackout", ""), skip), 0);
    EXPECT_EQ(h.Film().Mode, FilmMode::Normal);
    EXPECT_EQ(h.Run(whiteout, Command("@WhiteoutBySA", ""), skip), 0);
    EXPECT_EQ(h.Film().Mode, FilmMode::Add);
    EXPECT_EQ(h.Run(fade, Command("@FadeFilm", ""), skip), 0);
    EXPECT_EQ(h.Film().Time(), 0.0f);
  }
}

TEST(FilmCommand, BlackWhiteAndFadeTakeTheirTime) {
  StageCommandHarness h;
  Gen3::Blackout blackout;
  Gen3::WhiteoutBySA whiteout;
  Gen3::FadeFilm fade;
  // One second is 60 frames, plus the same 2 as in the default fade of 32.
  EXPECT_EQ(h.Run(blackout, Command("@Blackout", "", {{"TIME", "1000"}}), -1), 62);
  EXPECT_EQ(h.Film().image().Color(), (Engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(h.Run(fade, Command("@FadeFilm", ""), -1), 32);
  EXPECT_EQ(h.Run(whiteout, Command("@WhiteoutBySA", ""), -1), 32);
  // The white film must really be drawn with the additive material.
  EXPECT_EQ(h.Film().image().Material(), h.Film().AddMaterial());
}

// `frames` counts until the script goes on, which may be before the film has faded out completely.
struct FlashCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> parameters;
  int skip;
  int frames;
};

class FlashTiming : public testing::TestWithParam<FlashCase> {};

TEST_P(FlashTiming, GoesOnAtTheLastFlash) {
  StageCommandHarness h;
  Flash flash;
  EXPECT_EQ(h.Run(flash, Command("flash", "", GetParam().parameters), GetParam().skip), GetParam().frames);
  // The script goes on before the last flash has died away. The extra 200 frames let it end, and
  // the film must then be fully gone.
  h.Frames(200);
  EXPECT_EQ(h.Film().Time(), 0.0f);
}

// Skipping leaves the length at 6 frames. A repeat of 1.7 counts as 1 and a word as the default,
// both giving 6, while zero and negative repeats give no wait. Two billion repeats without an
// interval end after 100 frames, so the count is bounded.
INSTANTIATE_TEST_SUITE_P(
    Counts, FlashTiming,
    testing::Values(FlashCase{"Defaults", {}, -1, 6}, FlashCase{"SkippingDoesNotShorten", {}, 5, 6},
                    FlashCase{"ThreeRepeats", {{"REP", "3"}, {"INT", "20"}}, -1, 36},
                    FlashCase{"NoRepeat", {{"REP", "0"}}, -1, 0}, FlashCase{"NegativeRepeat", {{"REP", "-4"}}, -1, 0},
                    FlashCase{"DecimalRepeat", {{"REP", "1.7"}}, -1, 6},
                    FlashCase{"WordRepeat", {{"REP", "many"}}, -1, 6},
                    FlashCase{"HugeRepeatIsBounded", {{"REP", "2000000000"}, {"INT", "0"}}, -1, 100},
                    FlashCase{"NegativeInterval", {{"INT", "-10"}}, -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlashCommand, TheColourAndModeAreUsed) {
  StageCommandHarness h;
  Flash flash;
  h.Run(flash, Command("flash", "", {{"RGB", "#00FF00"}, {"MODE", "1"}}), -1);
  EXPECT_EQ(h.Film().image().Color().WithAlpha(1), (Engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(h.Film().Mode, FilmMode::Add);
  // The second flash names neither a readable colour nor a mode. It must turn white instead of
  // keeping the green of the first one.
  h.Run(flash, Command("flash", "", {{"RGB", "nonsense"}}), -1);
  EXPECT_EQ(h.Film().image().Color().WithAlpha(1), (Engine::Color{1, 1, 1, 1}));
}

TEST(QuakeCommand, DefaultsShakeOnceAndEndlessOnesGoOnAtOnce) {
  StageCommandHarness h;
  Quake quake;
  QuakeEx quakeEx;
  // At 60 frames a second 0.2 seconds are 12 frames, and 2 more bring it to 14.
  EXPECT_EQ(h.Run(quake, Command("quake", ""), 5), 14);  // 0.2 s, also while skipping
  EXPECT_FALSE(h.Background().quake().Image().Enabled());
  EXPECT_EQ(h.Run(quake, Command("quake", "", {{"VECTOR", "7"}}), -1), 14);
  // A time of -1 never ends, so waiting for it would hang the script. The command continues at
  // once and the shake runs on.
  EXPECT_EQ(h.Run(quakeEx, Command("quakeex", "", {{"TIME", "-1"}, {"LEVEL", "10"}}), -1), 0);
  h.Frames(30);
  EXPECT_TRUE(h.Background().quake().Image().Enabled());
  EXPECT_EQ(h.Run(quakeEx, Command("quakeex", "stop"), -1), 0);
  EXPECT_FALSE(h.Background().quake().Image().Enabled());
  // The stop must also bring the sprites' node back to the origin, or they would stay displaced
  // from the background.
  EXPECT_EQ(h.nodes.bustshots.Transform().AnchoredPosition(), (Engine::Vector2{0, 0}));
  EXPECT_EQ(h.Run(quake, Command("quake", "", {{"TIME", "-1"}}), -1), 0);  // endless too
  EXPECT_EQ(h.Run(quakeEx, Command("quakeex", "stop"), -1), 0);
}

TEST(QuakeCommand, BadNumbersAreReadForgivingly) {
  StageCommandHarness h;
  Quake quake;
  QuakeEx quakeEx;
  Engine::Log::Capture log;
  // The unreadable values leave the default length of 14 frames, and the bad level and vector are
  // named in the log.
  EXPECT_EQ(h.Run(quake, Command("quake", "", {{"LEVEL", "2.5"}, {"VECTOR", "x"}, {"TIME", "nan"}}), -1), 14);
  EXPECT_TRUE(log.Contains("LEVEL"));
  EXPECT_TRUE(log.Contains("VECTOR"));
  EXPECT_EQ(h.Run(quakeEx, Command("quakeex", "", {{"TIME", "-1"}, {"LEVEL", "1e30"}}), -1), 0);
  h.Frames(10);
  const Engine::Vector2 p = h.nodes.bustshots.Transform().AnchoredPosition();
  // The level of 1e30 is cut, so the offset stays within 4 * 200 = 800. The extra 0.01 allows for
  // float rounding.
  EXPECT_LE(std::abs(p.x), 4.0f * 200 + 0.01f);  // the level is bounded
  EXPECT_TRUE(std::isfinite(p.x));
  h.Run(quakeEx, Command("quakeex", "stop"), -1);
}

// `false` leaves the harness without a stage, so there is no film or background to act on. Each
// command must still continue in zero frames, or the script would stop there.
TEST(StageCommands, WithoutAStageTheyGoOnAtOnce) {
  StageCommandHarness h(false);
  Film film;
  Flash flash;
  Quake quake;
  QuakeEx quakeEx;
  Gen3::Blackout blackout;
  EXPECT_EQ(h.Run(film, Command("film", "3"), -1), 0);
  EXPECT_EQ(h.Run(flash, Command("flash", ""), -1), 0);
  EXPECT_EQ(h.Run(quake, Command("quake", ""), -1), 0);
  EXPECT_EQ(h.Run(quakeEx, Command("quakeex", "stop"), -1), 0);
  EXPECT_EQ(h.Run(blackout, Command("@Blackout", ""), -1), 0);
}

}  // namespace
}  // namespace ADV::Commands
