// The UI test screen drawn headless with the GL ES renderer (texts in Debian's Japanese font) and
// written as a screenshot by the runner, compared with the expected picture (which was looked at) within a small tolerance,
// and checked at points where a mistake would show: the group's half alpha blended without dark
// fringes, the scroll view cut at its viewport.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "engine/image/image_decoder.h"
#include "engine/platform/platform.h"
#include "support/pin_gl_driver.h"
#include "support/screenshot_pixels.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::At;
using TestSupport::ReadBytes;
using TestSupport::Rgb;

class UiTestScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    TestSupport::PinGlDriver();
    const fs::path shot = fs::temp_directory_path() / ("advplay_ui_shot_" + std::to_string(::getpid()) + ".png");
    App::RunnerOptions options;
    options.headless = true;
    options.gameDir = ADVPLAY_SOURCE_DIR "/tests/engine/ui";
    options.screen = "UiTest";
    options.frames = 3;
    options.screenshots = {"3:" + shot.string()};
    options.arguments = {"advplay"};
    std::ostringstream out, err;
    ASSERT_EQ(App::HeadlessRunner::Run(options, out, err), 0) << err.str();
    if (!fs::exists(shot)) GTEST_SKIP() << "no GL context here: " << err.str();
    actual = Engine::TryDecodeImage(ReadBytes(shot), "screenshot").image;
    expected = Engine::TryDecodeImage(ReadBytes(ADVPLAY_SOURCE_DIR "/tests/app/expected/ui_test_screen.png"),
                                      "expected").image;
    fs::remove(shot);
    ASSERT_EQ(actual.width, 1280);
    ASSERT_EQ(actual.height, 720);
  }

  Engine::Image actual;
  Engine::Image expected;
};

TEST_F(UiTestScreenshot, MatchesTheExpectedPicture) {
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  std::size_t off = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    if (std::abs(int(actual.pixels[i]) - int(expected.pixels[i])) > 4) ++off;
  }
  // Edges of the rotated picture may round differently on another rasteriser.
  EXPECT_LE(off, actual.pixels.size() / 1000) << off << " channel values differ by more than 4";
}

TEST_F(UiTestScreenshot, HalfAlphaGroupBlendsWithoutFringes) {
  // The group (alpha 0.5) lies over the panel at x 200 and over the red square at x 490 (above
  // its label): the difference must be half the difference of what lies beneath.
  const Rgb overPanel = At(actual, 200, 440);
  const Rgb overRed = At(actual, 490, 440);
  const Rgb panel = At(actual, 200, 600);
  const Rgb red = At(actual, 480, 420);
  EXPECT_NEAR(overRed.r - overPanel.r, (red.r - panel.r) / 2.0, 2.0);
  EXPECT_NEAR(overRed.g - overPanel.g, (red.g - panel.g) / 2.0, 2.0);
  EXPECT_NEAR(overRed.b - overPanel.b, (red.b - panel.b) / 2.0, 2.0);
}

TEST_F(UiTestScreenshot, ScrollViewIsCutAtItsViewport) {
  const Rgb above = At(actual, 940, 398);  // panel, just above the viewport
  const Rgb inside = At(actual, 940, 410);  // the row cut by the viewport's top edge
  const Rgb panel = At(actual, 200, 600);
  EXPECT_NEAR(above.r, panel.r, 2);
  EXPECT_NEAR(above.b, panel.b, 2);
  EXPECT_GT(inside.r, 200) << "the yellow row shows below the edge";
  EXPECT_LT(inside.b, 150);
}

// A line of the demo game on its drawn game screen, mid-reveal and complete: checked where
// its coloured word, its ruby and its not yet revealed rest lie (the pictures were looked at).
class GameScreenScreenshot : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestSupport::PinGlDriver();
    const fs::path dir = fs::temp_directory_path() / ("advplay_game_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    App::RunnerOptions options;
    options.headless = true;
    // The line on its own, over the black stage, whatever the sample's story does around it: a
    // copy of the sample game with one more script.
    const fs::path game = dir / "game";
    fs::copy(ADVPLAY_SOURCE_DIR "/game", game, fs::copy_options::recursive);
    std::ofstream(game / "scripts" / "shot.txt")
        << "@RegisterKanaTemporarily WORD:改札 KANA:かいさつ\n"
        << "【澪】：……遅いよ。<cff6080>三十分</c>も改札の前で待ってたんだから。\n";
    auto files = nlohmann::json::parse(ReadBytes(game / "FileList.json"));
    files["shot"] = {"Resources", "scripts/shot"};
    std::ofstream(game / "FileList.json") << files.dump();
    options.gameDir = game.string();
    options.dataDir = (dir / "data").string();  // the saves of the run, never the user's
    options.script = "shot";
    options.frames = 130;
    options.screenshots = {"66:" + (dir / "reveal.png").string(), "130:" + (dir / "complete.png").string()};
    options.arguments = {"advplay"};
    std::ostringstream out, err;
    ASSERT_EQ(App::HeadlessRunner::Run(options, out, err), 0) << err.str();
    if (fs::exists(dir / "complete.png")) {
      reveal = Engine::TryDecodeImage(ReadBytes(dir / "reveal.png"), "reveal").image;
      complete = Engine::TryDecodeImage(ReadBytes(dir / "complete.png"), "complete").image;
    }
    fs::remove_all(dir);
  }
  void SetUp() override {
    if (complete.pixels.empty()) GTEST_SKIP() << "no GL context here";
  }

  // Pixels in the stage rectangle that pass the test.
  template <class Test>
  static int Count(const Engine::Image& image, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(image, x, y)) ? 1 : 0;
    }
    return n;
  }
  static bool Pink(const Rgb& c) { return c.r > 200 && c.g < 150 && c.b < 170; }
  static bool Light(const Rgb& c) { return c.r + c.g + c.b > 330; }

  static inline Engine::Image reveal;
  static inline Engine::Image complete;
};

TEST_F(GameScreenScreenshot, TheColouredWordShowsInItsColour) {
  EXPECT_GT(Count(complete, 272, 532, 356, 568, Pink), 100) << "三十分 in #ff6080";
  EXPECT_EQ(Count(complete, 384, 532, 760, 568, Pink), 0) << "the rest of the line in grey";
}

TEST_F(GameScreenScreenshot, TheLineShowsInTheLayoutsTextColour) {
  // The demo's layout sets #F2F0EC; the built-in grey would never come this close to white.
  const auto nearWhite = [](const Rgb& c) { return c.r > 225 && c.g > 225 && c.b > 220; };
  EXPECT_GT(Count(complete, 384, 532, 760, 568, nearWhite), 100);
}

TEST_F(GameScreenScreenshot, RubyStandsOverItsWordOnly) {
  EXPECT_GT(Count(complete, 384, 514, 444, 530, Light), 20) << "かいさつ over 改札";
  EXPECT_EQ(Count(complete, 100, 514, 370, 530, Light), 0) << "nothing over the other words";
}

TEST_F(GameScreenScreenshot, MidRevealTheRestIsNotYetThere) {
  EXPECT_GT(Count(reveal, 104, 532, 160, 568, [](const Rgb& c) { return c.r > 60; }), 20) << "the first letters";
  EXPECT_EQ(Count(reveal, 680, 532, 780, 568, [](const Rgb& c) { return c.r > 60; }), 0)
      << "letters still to come draw nothing, outline included";
}

}  // namespace
