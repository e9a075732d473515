// The player's screenshot through the runner on the demo game, and the desktop gallery that
// keeps it: the picture shows the stage without the window (which comes back afterwards), two
// pictures get two names, an earlier picture is never written over, and a folder that cannot
// be made is told once while play goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/desktop_gallery.h"
#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "game_screen/player_screen_shots.h"
#include "support/pin_gl_driver.h"
#include "support/screenshot_pixels.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<Json> TraceOf(const fs::path& file, const std::string& ev) {
  std::vector<Json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    Json event = Json::parse(line);
    if (event["ev"] == ev) events.push_back(event);
  }
  return events;
}

class PlayerScreenShotRun : public testing::Test {
 protected:
  void SetUp() override { TestSupport::PinGlDriver(); }

  // The demo's prologue drawn for `frames` frames with `input`; `pictures` as --screenshot takes them.
  int Run(const std::string& input, std::int64_t frames, std::vector<std::string> pictures = {}) {
    App::RunnerOptions options;
    options.headless = true;
    options.renderAll = true;
    options.gameDir = ADVPLAY_SOURCE_DIR "/game";
    options.script = "prologue";
    options.frames = frames;
    options.inputFile = temp.Write("input.txt", input).string();
    options.traceFile = (temp / "trace.jsonl").string();
    options.dataDir = (temp / "data").string();
    options.screenshots = std::move(pictures);
    options.arguments = {"advplay"};
    std::ostringstream out;
    return App::HeadlessRunner::Run(options, out, err);
  }
  Engine::Image Picture(const fs::path& file) {
    return Engine::TryDecodeImage(TestSupport::ReadBytes(file), "picture").image;
  }
  // Mean difference per channel over a band of rows.
  static double Difference(const Engine::Image& a, const Engine::Image& b, int top, int bottom) {
    double sum = 0;
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 80; x < 1200; ++x) {
        for (int c = 0; c < 3; ++c) {
          sum += std::abs(int(a.PixelAt(x, y)[c]) - int(b.PixelAt(x, y)[c]));
          ++n;
        }
      }
    }
    return sum / static_cast<double>(n);
  }

  TestSupport::TempFolder temp;
  std::ostringstream err;
};

// The first line waits for a tap from frame 95, its window shown at the bottom of the stage.
TEST_F(PlayerScreenShotRun, ThePictureShowsTheStageWithoutTheWindowAndTheWindowComesBack) {
  const fs::path shown = temp / "shown.png";
  const fs::path after = temp / "after.png";
  ASSERT_EQ(Run("150 screenshot\n", 240, {"140:" + shown.string(), "230:" + after.string()}), 0) << err.str();
  if (!fs::exists(shown)) GTEST_SKIP() << "no GL context here: " << err.str();
  const std::vector<Json> shots = TraceOf(temp / "trace.jsonl", "screenshot");
  ASSERT_EQ(shots.size(), 1u);
  const fs::path kept = shots[0]["path"].get<std::string>();
  EXPECT_EQ(kept, temp / "data/Screenshots/春の終わりに/スクリーンショット1.png");
  const Engine::Image picture = Picture(kept);
  const Engine::Image withWindow = Picture(shown);
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);
  // The sky above the window is the same; where the window was, the picture shows the sky.
  EXPECT_LT(Difference(picture, withWindow, 300, 480), 3.0);
  EXPECT_GT(Difference(picture, withWindow, 510, 680), 10.0);
  EXPECT_LT(Difference(Picture(after), withWindow, 510, 680), 3.0);  // shown again
}

TEST_F(PlayerScreenShotRun, AFolderThatCannotBeMadeIsToldOnceAndPlayGoesOn) {
  temp.Write("data/Screenshots", "a file where the folder would go");
  Engine::Log::Capture log;
  ASSERT_EQ(Run("150 key S\n240 tap 640 360\n", 300), 0) << err.str();
  if (TraceOf(temp / "trace.jsonl", "screenshot").empty() && log.Contains("no picture")) {
    GTEST_SKIP() << "no GL context here";
  }
  const std::vector<Json> shots = TraceOf(temp / "trace.jsonl", "screenshot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0].contains("error"));
  int told = 0;
  for (const std::string& line : log.Lines()) {
    if (line.find("screenshot:") != std::string::npos) ++told;
  }
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(log.Contains("cannot make the folder"));
  const std::vector<Json> notices = TraceOf(temp / "trace.jsonl", "notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["text"], ADV::Screens::PlayerScreenShots::kCannotSaveNotice);
  // The tap after it still goes on with the story.
  EXPECT_GE(TraceOf(temp / "trace.jsonl", "msg").size(), 2u);
}

CaptureScreenShot::Picture Grey(int side) {
  return {side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 3, 128)};
}

TEST(DesktopGallery, TwoInARowGetTwoNamesAndAnEarlierPictureIsKept) {
  TestSupport::TempFolder temp;
  const fs::path folder = temp / "album";
  temp.Write("album/" + App::DesktopGallery::NameFor(1), "an earlier picture");
  App::DesktopGallery gallery([folder] { return folder; });
  gallery.Save(Grey(4));
  gallery.Save(Grey(8));
  gallery.WaitAll();
  const auto saved = gallery.TakeFinished();
  ASSERT_EQ(saved.size(), 2u);
  std::set<fs::path> paths;
  for (const auto& s : saved) {
    EXPECT_EQ(s.error, "");
    EXPECT_TRUE(fs::exists(s.path));
    paths.insert(s.path);
  }
  EXPECT_EQ(paths, (std::set<fs::path>{folder / App::DesktopGallery::NameFor(2), folder / App::DesktopGallery::NameFor(3)}));
  std::ifstream earlier(folder / App::DesktopGallery::NameFor(1));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier picture");
  EXPECT_EQ(Engine::TryDecodeImage(TestSupport::ReadBytes(saved[1].path), "kept").image.width, 8);
  EXPECT_TRUE(gallery.TakeFinished().empty());
}

TEST(DesktopGallery, PicksTheFolder) {
  EXPECT_EQ(App::DesktopGallery::FolderFor("春の終わりに", "/d"), fs::path("/d/Screenshots/春の終わりに"));
  EXPECT_EQ(App::DesktopGallery::FolderFor("a/b", "/d"), fs::path("/d/Screenshots/a_b"));
  EXPECT_EQ(App::DesktopGallery::FolderFor("..", "/d"), fs::path("/d/Screenshots/advplay"));
  EXPECT_EQ(App::DesktopGallery::NameFor(12), "スクリーンショット12.png");
}

}  // namespace
