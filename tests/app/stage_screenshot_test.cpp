// The stage of the demo game drawn by the real runner, headless, from pictures in a copy of the
// game folder: backgrounds of the sizes that must cover the stage (wider than it, one pixel
// narrower), a frame folder loaded through the resource layer and played as a sprite, and the
// game screen's texts (message, name plate, choice) with what lies below their baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "engine/image/image_decoder.h"
#include "engine/image/png_encoder.h"
#include "engine/platform/platform.h"
#include "support/pin_gl_driver.h"
#include "support/screenshot_pixels.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::At;
using TestSupport::ReadBytes;
using TestSupport::Rgb;

// A picture whose columns are coloured by `colour(x)`.
Engine::Image Columns(int width, int height, Rgb (*colour)(int x, int width)) {
  Engine::Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, width);
      std::uint8_t* p = &image.pixels[(std::size_t(y) * width + x) * 4];
      p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b), p[3] = 255;
    }
  }
  return image;
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

class StageScreenshot : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestSupport::PinGlDriver();
    game_ = new TestSupport::TempFolder();
    data_ = new TestSupport::TempFolder();
    fs::copy(ADVPLAY_SOURCE_DIR "/game", game_->Path(), fs::copy_options::recursive);
    auto files = nlohmann::json::parse(ReadBytes(*game_ / "FileList.json"));
    // 2000 wide: the 360 columns at each side lie outside the stage once it is centred.
    AddPicture(files, "bg_wide", Columns(2000, 720, [](int x, int w) { return x < 360 || x >= w - 360 ? kRed : kBlue; }));
    AddPicture(files, "bg_narrow", Columns(1279, 720, [](int, int) { return kGreen; }));
    std::ofstream(*game_ / "FileList.json") << files.dump();
  }
  static void TearDownTestSuite() {
    delete game_;
    delete data_;
  }

  static void AddPicture(nlohmann::json& files, const std::string& name, const Engine::Image& image) {
    const std::vector<std::uint8_t> png = Engine::EncodePng(image);
    fs::create_directories(*game_ / "images/test");
    std::ofstream(*game_ / ("images/test/" + name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    files[name] = {"Resources", "images/test/" + name};
  }

  // Runs `script` and returns the screenshots taken at `frames`; empty without a GL context.
  static std::vector<Engine::Image> Shots(const std::string& script, const std::vector<int>& frames) {
    game_->Write("scripts/shot.txt", script);
    auto files = nlohmann::json::parse(ReadBytes(*game_ / "FileList.json"));
    files["shot"] = {"Resources", "scripts/shot"};
    std::ofstream(*game_ / "FileList.json") << files.dump();
    App::RunnerOptions options;
    options.headless = true;
    options.gameDir = game_->Path().string();
    options.dataDir = data_->Path().string();  // the saves of the runs, never the user's
    options.script = "shot";
    options.frames = *std::max_element(frames.begin(), frames.end());
    options.arguments = {"advplay"};
    for (const int frame : frames) {
      options.screenshots.push_back(std::to_string(frame) + ":" + (*game_ / ("f" + std::to_string(frame) + ".png")).string());
    }
    std::ostringstream out, err;
    EXPECT_EQ(App::HeadlessRunner::Run(options, out, err), 0) << err.str();
    std::vector<Engine::Image> shots;
    for (const int frame : frames) {
      const fs::path path = *game_ / ("f" + std::to_string(frame) + ".png");
      if (!fs::exists(path)) return {};
      shots.push_back(Engine::TryDecodeImage(ReadBytes(path), "shot").image);
    }
    return shots;
  }

  static inline TestSupport::TempFolder* game_ = nullptr;
  static inline TestSupport::TempFolder* data_ = nullptr;
};

TEST_F(StageScreenshot, BackgroundsCoverTheStageAtTheirSizes) {
  // The game screen fades in from black over its first second: look after that.
  const auto shots = Shots("bg FILE:bg_wide TIME:0\nwait TIME:2000\nbg FILE:bg_narrow TIME:0\nwait TIME:2000\n", {100, 200});
  if (shots.empty()) GTEST_SKIP() << "no GL context here";
  for (const int x : {0, 2, 640, 1277, 1279}) {
    EXPECT_TRUE(At(shots[0], x, 360).Near(kBlue)) << "the wide picture centred, its red sides off the stage, at x " << x;
  }
  for (const int x : {0, 1279}) {
    for (const int y : {0, 719}) {
      EXPECT_TRUE(At(shots[1], x, y).Near(kGreen)) << "one pixel too narrow is scaled to cover: " << x << ", " << y;
    }
  }
}

// Gold pixels of the sparkle around the stage's centre.
int Sparkle(const Engine::Image& image) {
  int n = 0;
  for (int y = 360 - 48; y < 360 + 48; ++y) {
    for (int x = 640 - 48; x < 640 + 48; ++x) {
      const Rgb c = At(image, x, y);
      n += c.r > 40 && c.g > 30 && c.b * 10 < c.r * 7 ? 1 : 0;  // gold FFE28A, dimmed or not
    }
  }
  return n;
}

TEST_F(StageScreenshot, AFrameFolderPlaysItsPicturesInTurn) {
  // 4 source frames of 1/30 s each per picture: a new picture every 8 frames.
  std::vector<int> frames;
  for (int frame = 100; frame < 132; frame += 4) frames.push_back(frame);
  const auto shots = Shots("bg FILE:#000000 TIME:0\n@DrawSpriteEx NUMBER:0 FILE:sparkle.bm TYPE:1 X:0 Y:0\nwait TIME:5000\n", frames);
  if (shots.empty()) GTEST_SKIP() << "no GL context here";
  std::vector<int> sizes;
  for (const Engine::Image& shot : shots) sizes.push_back(Sparkle(shot));
  const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
  EXPECT_GT(*smallest, 0) << "a picture of the folder shows in every frame";
  EXPECT_GT(*largest, *smallest * 3 / 2) << "the star grows from picture to picture";
}

// A text's letters in a screenshot, found by their light ink on the game screen's dark window,
// plate and buttons (their outline is darker still). The bound lets in a thin line drawn at
// a third of its colour.
struct Box {
  int left, top, right, bottom;  // stage pixels, right and bottom exclusive
};

bool Light(Rgb c) { return c.r > 70 && c.g > 70; }

bool LightAt(const Engine::Image& image, const Box& box, bool column, int at) {
  const int from = column ? box.top : box.left, to = column ? box.bottom : box.right;
  for (int i = from; i < to; ++i) {
    if (Light(column ? At(image, at, i) : At(image, i, at))) return true;
  }
  return false;
}

// Runs of columns (or rows) of `box` holding ink, closed by more than `gap` empty ones.
std::vector<std::pair<int, int>> Runs(const Engine::Image& image, const Box& box, bool columns, int gap) {
  std::vector<std::pair<int, int>> runs;
  const int from = columns ? box.left : box.top, to = columns ? box.right : box.bottom;
  for (int i = from; i < to; ++i) {
    if (!LightAt(image, box, columns, i)) continue;
    if (!runs.empty() && i - runs.back().second <= gap) {
      runs.back().second = i + 1;
    } else {
      runs.emplace_back(i, i + 1);
    }
  }
  return runs;
}

// The words of `box` (apart by an ideographic space), each with its bands of rows.
std::vector<std::vector<std::pair<int, int>>> WordBands(const Engine::Image& image, const Box& box) {
  std::vector<std::vector<std::pair<int, int>>> words;
  for (const auto& [left, right] : Runs(image, box, true, 10)) {
    words.push_back(Runs(image, {left, box.top, right, box.bottom}, false, 0));
  }
  return words;
}

// "A_B" draws its underscore as a band of its own under the letters; "gjy" reaches two rows or
// more below the letters' baseline.
void ExpectWholeBelowTheBaseline(const Engine::Image& shot, const Box& box, std::size_t words, const char* what) {
  const auto bands = WordBands(shot, box);
  std::string found;
  for (const auto& word : bands) found += " " + std::to_string(word.size()) + " bands to row " + std::to_string(word.back().second);
  ASSERT_EQ(bands.size(), words) << what << ": words of ink:" << found;
  ASSERT_EQ(bands[0].size(), 2u) << what << ": the letters of A_B and, apart below them, its underscore";
  EXPECT_LE(bands[0][1].second - bands[0][1].first, 3) << what << ": the underscore is a line";
  if (words > 1) {
    EXPECT_GE(bands[1].back().second, bands[0][0].second + 2) << what << ": g, j and y reach below the baseline";
  }
}

TEST_F(StageScreenshot, TextsDrawWhatLiesBelowTheirBaselineWhole) {
  const auto spoken = Shots("bg FILE:#203040 TIME:0\n【A_B　gjy】：A_B　gjy　日本語\n", {200});
  if (spoken.empty()) GTEST_SKIP() << "no GL context here";
  ExpectWholeBelowTheBaseline(spoken[0], {104, 526, 1176, 580}, 3, "the message");
  ExpectWholeBelowTheBaseline(spoken[0], {110, 478, 300, 506}, 2, "the name plate");
  const auto chosen = Shots("bg FILE:#203040 TIME:0\nselect A_B gjy 日本語＿です\n", {200});
  ASSERT_FALSE(chosen.empty());
  ExpectWholeBelowTheBaseline(chosen[0], {300, 224, 980, 266}, 1, "the first answer");
}

}  // namespace
