// Movie pictures on a real (headless) GL context: planes of a known colour come out of the movie
// material as that RGB, each part of a picture lands in its place, the two texture sets never
// mix, and a fixture movie played through the player shows the right picture in RGB.
#include "engine/video/movie_textures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render_gl/gl_test_support.h"
#include "engine/video/ffmpeg_video_player.h"

namespace Engine::Video {
namespace {

using namespace TestSupport;

struct Yuv {
  std::uint8_t y, u, v;
};

// A picture of `layout`'s size, its left half one colour and its right half another.
std::vector<std::uint8_t> Halves(YuvLayout layout, Yuv left, Yuv right) {
  std::vector<std::uint8_t> planes(layout.TotalBytes());
  for (int row = 0; row < layout.height; ++row) {
    for (int x = 0; x < layout.width; ++x) planes[static_cast<std::size_t>(row * layout.width + x)] = x < layout.width / 2 ? left.y : right.y;
  }
  for (int row = 0; row < layout.ChromaHeight(); ++row) {
    for (int x = 0; x < layout.ChromaWidth(); ++x) {
      const bool isLeft = x < layout.ChromaWidth() / 2;
      const std::size_t at = static_cast<std::size_t>(row * layout.ChromaWidth() + x);
      planes[layout.UOffset() + at] = isLeft ? left.u : right.u;
      planes[layout.VOffset() + at] = isLeft ? left.v : right.v;
    }
  }
  return planes;
}

class MovieTexturesGl : public GlTest {
 protected:
  // The picture drawn over 400 x 200 stage units at the top left.
  std::vector<std::uint8_t> DrawPicture(const MovieTextures& textures) {
    DrawList list;
    list.Add(RectQuad({0, 0, 400, 200}, Color{1, 1, 1, 1}, textures.Texture(), textures.Material()));
    return DrawStage(list);
  }
};

struct ColourCase {
  const char* name;
  YuvColor color;
  Yuv yuv;
  Rgba expected;
};

class MovieColours : public MovieTexturesGl, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MovieColours, PlanesOfOneColourDrawAsItsRgb) {
  MovieTextures textures(Renderer());
  const YuvLayout layout{16, 8};
  ASSERT_TRUE(textures.Prepare(layout));
  textures.Show(Halves(layout, GetParam().yuv, GetParam().yuv), GetParam().color);
  EXPECT_TRUE(Near(StagePixel(DrawPicture(textures), 200, 100), GetParam().expected, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovieColours,
    ::testing::Values(ColourCase{"Bt709Red", {YuvMatrix::Bt709, false}, {63, 102, 240}, {255, 0, 0, 255}},
                      ColourCase{"Bt709Blue", {YuvMatrix::Bt709, false}, {32, 240, 118}, {0, 0, 255, 255}},
                      ColourCase{"Bt601Green", {YuvMatrix::Bt601, false}, {145, 54, 34}, {0, 255, 0, 255}},
                      ColourCase{"Bt601FullGrey", {YuvMatrix::Bt601, true}, {128, 128, 128}, {128, 128, 128, 255}},
                      ColourCase{"LimitedWhite", {YuvMatrix::Bt709, false}, {235, 128, 128}, {255, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr Yuv kRed709{63, 102, 240};
constexpr Yuv kBlue709{32, 240, 118};
constexpr YuvColor kHd{YuvMatrix::Bt709, false};

TEST_F(MovieTexturesGl, EachHalfOfAnOddSizedPictureLandsInItsPlace) {
  MovieTextures textures(Renderer());
  const YuvLayout layout{38, 10};  // chroma planes 19 wide: rows that are no multiple of four
  ASSERT_TRUE(textures.Prepare(layout));
  textures.Show(Halves(layout, kRed709, kBlue709), kHd);
  const auto pixels = DrawPicture(textures);
  EXPECT_TRUE(Near(StagePixel(pixels, 60, 20), {255, 0, 0, 255}, 4));
  EXPECT_TRUE(Near(StagePixel(pixels, 60, 180), {255, 0, 0, 255}, 4));
  EXPECT_TRUE(Near(StagePixel(pixels, 340, 20), {0, 0, 255, 255}, 4));
  EXPECT_TRUE(Near(StagePixel(pixels, 340, 180), {0, 0, 255, 255}, 4));
}

TEST_F(MovieTexturesGl, EachPictureShowsItsOwnPlanesAsTheSetsTakeTurns) {
  MovieTextures textures(Renderer());
  const YuvLayout layout{16, 8};
  ASSERT_TRUE(textures.Prepare(layout));
  const Yuv pictures[] = {kRed709, kBlue709, kRed709};
  const Rgba expected[] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}};
  TextureId previous;
  for (int i = 0; i < 3; ++i) {
    textures.Show(Halves(layout, pictures[i], pictures[i]), kHd);
    EXPECT_NE(textures.Texture(), previous) << "a picture went into the textures drawn last";
    previous = textures.Texture();
    EXPECT_TRUE(Near(StagePixel(DrawPicture(textures), 200, 100), expected[i], 3)) << i;
  }
}

std::shared_ptr<const Bytes> Fixture(const std::string& name) {
  std::ifstream in(std::string(ADVPLAY_SOURCE_DIR) + "/tests/engine/video/fixtures/" + name, std::ios::binary);
  return std::make_shared<const Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixtures' frames carry their number in eight stripes of 8 pixels, white for a set bit;
// drawn over the whole stage each stripe is 160 pixels wide.
TEST_F(MovieTexturesGl, AMoviePlayedThroughThePlayerShowsItsPictureInRgb) {
  FFmpegVideoPlayer player({&Renderer(), nullptr, true, 4});
  player.Open(Fixture("stripes_h264_aac.mp4"), "stripes");
  player.Prepare();
  ASSERT_TRUE(player.IsPrepared());
  player.Play();
  for (int i = 0; i <= 60; ++i) player.Update(1.0 / 60.0);
  DrawList list;
  list.Add(RectQuad({0, 0, 1280, 720}, Color{1, 1, 1, 1}, player.Texture(), player.Material()));
  const auto pixels = DrawStage(list);
  int number = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const Rgba stripe = StagePixel(pixels, bit * 160 + 80, 360);
    const bool white = Near(stripe, {255, 255, 255, 255}, 12);
    EXPECT_TRUE(white || Near(stripe, {0, 0, 0, 255}, 12)) << "stripe " << bit << " is " << stripe;
    if (white) number |= 1 << bit;
  }
  EXPECT_NEAR(number, 30, 1);
  EXPECT_EQ(number, player.CurrentFrame());
}

}  // namespace
}  // namespace Engine::Video
