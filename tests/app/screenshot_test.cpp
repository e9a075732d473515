// The UI test screen drawn headless with the GL ES renderer (texts in Debian's Japanese font) and
// written as a screenshot by the runner, compared with the expected picture (which was looked at) within a small tolerance,
// and checked at points where a mistake would show: the group's half alpha blended without dark
// fringes, the scroll view cut at its viewport.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "engine/image/image_decoder.h"
#include "engine/platform/platform.h"
#include "support/keep_gl_driver.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rgb {
  int r, g, b;
};

Rgb At(const Engine::Image& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

class UiTestScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    {
      // Pin Mesa's driver before the runner makes and drops its context, so that the leak
      // checker does not count what the driver keeps in its globals.
      Engine::PlatformOptions headless;
      headless.headless = true;
      auto probe = Engine::Platform::Open(headless);
      TestSupport::KeepGlDriverLoaded();
    }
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

}  // namespace
