// The demo game's pictures as the engine reads them: every picture of the file table decodes,
// stage-sized pictures are stage-sized, a character's layers share one canvas so they stack,
// masks are greys that use their whole range, the petal strip wraps without a seam, the splash,
// title, dialog and in-game menu pieces have the sizes their layouts are written for, the menu's
// arrow turns in place and its mode marks let the stage through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/image_decoder.h"

namespace {

namespace fs = std::filesystem;
const fs::path kGame = fs::path(ADVPLAY_SOURCE_DIR) / "game";

// A file that cannot be opened gives an empty vector and no error here; it is left to the
// decoder's result to show it.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pictures of the file table by name, decoded once for all tests.
class DemoPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    pictures_ = new std::map<std::string, Engine::DecodeResult>();
    std::ifstream in(kGame / "FileList.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [name, entry] : table.items()) {
      const std::string path = entry[1].get<std::string>();
      // rfind with position 0 tests for a prefix. Entries with no regular .png file behind them,
      // such as folders of frames, are passed over, so these tests do not report them.
      if (path.rfind("images/", 0) != 0 || !fs::is_regular_file(kGame / (path + ".png"))) continue;
      (*pictures_)[name] = Engine::TryDecodeImage(ReadBytes(kGame / (path + ".png")), name);
    }
  }
  static void TearDownTestSuite() { delete pictures_; }

  // at() throws for a name that was not loaded, which fails the test that asked. Whether the
  // picture decoded is not checked here; EveryPictureDecodes does that.
  static const Engine::Image& Picture(const std::string& name) { return pictures_->at(name).image; }
  static std::vector<std::string> Named(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& [name, result] : *pictures_) {
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }

  static inline std::map<std::string, Engine::DecodeResult>* pictures_ = nullptr;
};

TEST_F(DemoPictures, EveryPictureDecodes) {
  // Without a minimum, an empty map would let the loop below pass having checked nothing.
  ASSERT_GT(pictures_->size(), 50u) << "the table was read";
  for (const auto& [name, result] : *pictures_) EXPECT_TRUE(result.Ok()) << name << ": " << result.error;
}

TEST_F(DemoPictures, BackgroundsMasksAndTheEventPictureFillTheStage) {
  std::vector<std::string> names = Named("bg_");
  for (const std::string& mask : Named("mask_")) names.push_back(mask);
  names.push_back("cg_promise");
  ASSERT_GE(names.size(), 14u);
  for (const std::string& name : names) {
    EXPECT_EQ(Picture(name).width, 1280) << name;
    EXPECT_EQ(Picture(name).height, 720) << name;
  }
}

TEST_F(DemoPictures, MasksAreGreysFromBlackToWhite) {
  for (const std::string& name : Named("mask_")) {
    const Engine::Image& mask = Picture(name);
    int darkest = 255, brightest = 0;
    bool grey = true;
    // Pixels are four bytes each, colour first and alpha last. A single pixel with unequal colours
    // or an alpha below 255 turns grey false for good.
    for (std::size_t i = 0; i < mask.pixels.size(); i += 4) {
      const std::uint8_t* p = &mask.pixels[i];
      grey &= p[0] == p[1] && p[1] == p[2] && p[3] == 255;
      darkest = std::min<int>(darkest, p[0]);
      brightest = std::max<int>(brightest, p[0]);
    }
    EXPECT_TRUE(grey) << name;
    // A mask that stops short of black or white leaves part of the wipe's time doing nothing.
    EXPECT_LE(darkest, 2) << name;
    // Two steps of tolerance are allowed at each end: a mask running from 2 to 253 passes, one
    // from 3 to 252 fails both checks.
    EXPECT_GE(brightest, 253) << name;
  }
}

TEST_F(DemoPictures, TheLayersOfEachCharacterShareOneCanvas) {
  std::map<std::string, std::vector<std::string>> byCharacter;
  for (const std::string& name : Named("chara_")) {
    // The prefix is 6 characters long, so in chara_mio_body the next underscore is at 9 and the 3
    // characters from 6 give mio.
    byCharacter[name.substr(6, name.find('_', 6) - 6)].push_back(name);
  }
  for (const char* id : {"mio", "ren", "akari", "sota"}) {
    // An id with no pictures gets an empty list from operator[], and the size check below then
    // fails.
    const std::vector<std::string>& layers = byCharacter[id];
    ASSERT_GE(layers.size(), 9u) << id << ": a body, five expressions and three mouths";
    const Engine::Image& body = Picture(std::string("chara_") + id + "_body");
    for (const std::string& layer : layers) {
      EXPECT_EQ(Picture(layer).width, body.width) << layer;
      EXPECT_EQ(Picture(layer).height, body.height) << layer;
      const auto& px = Picture(layer).pixels;
      bool painted = false;
      // Starting at 3 and stepping by 4 reads only alpha bytes; one pixel more than about half
      // opaque is enough, and the search stops there.
      for (std::size_t i = 3; i < px.size() && !painted; i += 4) painted = px[i] > 128;
      EXPECT_TRUE(painted) << layer << " draws nothing";
    }
  }
}

TEST_F(DemoPictures, ThePetalStripRepeatsItsFirstStageWidthAtItsEnd) {
  const Engine::Image& strip = Picture("petals_strip");
  ASSERT_GT(strip.width, 1280);
  ASSERT_EQ(strip.height, 720);
  // Both are byte counts. For a strip 2560 wide, row is 10240 and wrap is 5120, so each row's
  // first 1280 pixels are compared with its last 1280. The width check above keeps the subtraction
  // positive.
  const std::size_t row = std::size_t(strip.width) * 4, wrap = std::size_t(strip.width - 1280) * 4;
  for (int y = 0; y < strip.height; ++y) {
    const auto first = strip.pixels.begin() + std::ptrdiff_t(y * row);
    ASSERT_TRUE(std::equal(first, first + 1280 * 4, first + std::ptrdiff_t(wrap))) << "row " << y;
  }
}

TEST_F(DemoPictures, TheSparkleStripHoldsFourSquareFrames) {
  const Engine::Image& strip = Picture("sparkle_strip");
  // Four squares side by side are four times as wide as high: a strip 100 high must be 400 wide.
  EXPECT_EQ(strip.width, 4 * strip.height);
  // Whatever lies in this folder must decode as a picture of the strip's frame size, so a stray
  // file of another sort fails the test.
  for (const auto& frame : fs::directory_iterator(kGame / "images/characters/sparkle.bm")) {
    const Engine::DecodeResult one = Engine::TryDecodeImage(ReadBytes(frame.path()), frame.path().string());
    ASSERT_TRUE(one.Ok()) << one.error;
    EXPECT_EQ(one.image.width, strip.height);
    EXPECT_EQ(one.image.height, strip.height);
  }
}

// The smallest box holding every pixel more than half opaque: x0, y0, x1, y1 (exclusive).
std::array<int, 4> SolidBox(const Engine::Image& image) {
  std::array<int, 4> box = {image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] <= 128) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
    }
  }
  return box;
}

// The in-game menu's button types as its pictures name them.
constexpr const char* kMenuButtons[] = {"auto", "backlog", "skip", "voice", "screenshot", "hide", "save",
                                        "load", "qsave", "qload", "config", "exit", "menu", "expand"};

std::string MenuItem(const std::string& button, const std::string& look) {
  return "ui_menu_item_" + button + "_" + look;
}

TEST_F(DemoPictures, TheShellScreensPiecesHaveTheSizesTheirLayoutsPlace) {
  struct Piece {
    std::string name;
    int width, height;
    int margin;  // clear pixels round the solid part, -1: the picture is opaque throughout
  };
  std::vector<Piece> pieces = {{"ui_splash_bg", 1280, 720, -1},  {"ui_title_bg", 1280, 720, -1},
                               {"ui_splash_logo", 520, 320, 4},  {"ui_title_logo", 820, 260, 4},
                               {"ui_dialog_frame", 720, 300, 4}};
  for (const char* button : {"gamestart", "continue", "load", "config", "extra", "cg", "replay", "movie", "voice",
                             "mainmenu"}) {
    for (const char* look : {"normal", "selected", "disabled"}) {
      pieces.push_back({std::string("ui_title_btn_") + button + "_" + look, 320, 64, 4});
    }
  }
  for (const char* answer : {"yes", "no", "ok"}) {
    pieces.push_back({std::string("ui_dialog_") + answer, 200, 64, 4});
    pieces.push_back({std::string("ui_dialog_") + answer + "_selected", 200, 64, 4});
  }
  // The menu lays each item straight over the shared panel, so both are the button's size.
  for (const char* look : {"normal", "selected", "disabled"}) {
    pieces.push_back({std::string("ui_menu_btn_bg_") + look, 96, 72, 3});
    for (const char* button : kMenuButtons) pieces.push_back({MenuItem(button, look), 96, 72, 4});
  }
  for (const char* mode : {"skip", "auto"}) pieces.push_back({std::string("ui_indicator_") + mode, 168, 44, 3});
  for (const Piece& piece : pieces) {
    ASSERT_TRUE(pictures_->contains(piece.name)) << piece.name << " is not in the file table, or its file is missing";
    const Engine::Image& image = Picture(piece.name);
    EXPECT_EQ(image.width, piece.width) << piece.name;
    EXPECT_EQ(image.height, piece.height) << piece.name;
    const std::array<int, 4> solid = SolidBox(image);
    if (piece.margin < 0) {
      bool opaque = true;
      for (std::size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
      EXPECT_TRUE(opaque) << piece.name << " lets the screen behind it through";
      continue;
    }
    // A piece that reaches its edge would be cut off where the layout lines pieces up.
    EXPECT_LT(solid[0], solid[2]) << piece.name << " draws nothing";
    EXPECT_GE(solid[0], piece.margin) << piece.name;
    EXPECT_GE(solid[1], piece.margin) << piece.name;
    EXPECT_LE(solid[2], image.width - piece.margin) << piece.name;
    EXPECT_LE(solid[3], image.height - piece.margin) << piece.name;
  }
}

// The menu turns the expand arrow half round about the picture's middle to close the column: an
// arrow off the middle would jump when turned. The mode marks sit over the stage while the player
// reads on, so their plate has to let it through.
TEST_F(DemoPictures, TheMenuArrowTurnsInPlaceAndTheModeMarksLetTheStageThrough) {
  for (const char* look : {"normal", "selected", "disabled"}) {
    const std::string name = MenuItem("expand", look);
    ASSERT_TRUE(pictures_->contains(name)) << name;
    const Engine::Image& arrow = Picture(name);
    const std::array<int, 4> solid = SolidBox(arrow);
    EXPECT_LE(std::abs(solid[0] + solid[2] - arrow.width), 2) << name << " is off the middle across";
    EXPECT_LE(std::abs(solid[1] + solid[3] - arrow.height), 2) << name << " is off the middle up and down";
  }
  for (const char* mode : {"ui_indicator_skip", "ui_indicator_auto"}) {
    ASSERT_TRUE(pictures_->contains(mode)) << mode;
    const Engine::Image& mark = Picture(mode);
    const std::array<int, 4> solid = SolidBox(mark);
    std::size_t plate = 0, see_through = 0;
    for (int y = solid[1]; y < solid[3]; ++y) {
      for (int x = solid[0]; x < solid[2]; ++x) {
        const std::uint8_t alpha = mark.pixels[(std::size_t(y) * std::size_t(mark.width) + std::size_t(x)) * 4 + 3];
        if (alpha <= 128) continue;
        ++plate;
        if (alpha < 230) ++see_through;
      }
    }
    EXPECT_GT(see_through * 2, plate) << mode << " hides the stage behind most of it";
  }
}

}  // namespace
