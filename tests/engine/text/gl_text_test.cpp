// Text drawn through the text engine on a real (headless) GL context: the atlas glyphs show as
// white letters, the coloured run in its colour, the outline dark around them. For a look at the
// frame, ADVPLAY_TEST_PICTURES names a folder to write it to (text_frame.png); without it the test
// writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/image/image.h"
#include "engine/image/png_encoder.h"
#include "engine/render_gl/gl_test_support.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "font_fixtures.h"

namespace {

using namespace TestSupport;
using Engine::Text::Testing::kIpaGothic;
using Engine::Text::Testing::kVlGothic;

class GlText : public GlTest {};

struct Ink {
  int white = 0, red = 0, dark = 0;
};

Ink CountInk(const std::vector<std::uint8_t>& pixels, RectF area) {
  Ink ink;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
      const Rgba p = PixelAt(pixels, 1280, x, y);
      ink.white += p.r > 220 && p.g > 220 && p.b > 220;
      ink.red += p.r > 200 && p.g < 110 && p.b < 110;
      ink.dark += p.r < 40 && p.g < 40 && p.b < 40;
    }
  }
  return ink;
}

TEST_F(GlText, DrawsGlyphsWithTheirColoursAndOutline) {
  ADVPLAY_REQUIRE_FONTS(kIpaGothic, kVlGothic);
  Engine::Text::TextEngine engine(Renderer(), Engine::Text::FontSet::Load(Engine::Text::FontSet::DefaultPaths()).fonts);
  Engine::UI::Canvas canvas;
  canvas.TextShaper(&engine);
  Engine::UI::Node& node = canvas.Root().CreateChild("Message");
  Engine::UI::RectPlacement placement;
  placement.sizeDelta = {200, 200};  // five letters a line: the rules move れ down with 。
  node.Transform().Placement(placement);
  Engine::UI::Text& text = node.AddComponent<Engine::UI::Text>();
  text.FontSize(40);
  text.Color({1, 1, 1, 1});
  text.Outline(true);
  text.Value("今日は<color=#FF3030>晴れ</color>。明日も晴れ。");
  Engine::Render::DrawList canvasList;
  canvas.Render(canvasList);
  DrawList list;
  list.Add(RectQuad({0, 0, 1280, 720}, Color{0.4f, 0.45f, 0.5f, 1}));
  for (const Quad& quad : canvasList.Quads()) list.Add(quad);
  const auto pixels = DrawStage(list);

  if (const char* folder = std::getenv("ADVPLAY_TEST_PICTURES")) {
    const std::vector<std::uint8_t> png = Engine::EncodePng(Engine::Image{1280, 720, pixels, false});
    std::ofstream(std::filesystem::path(folder) / "text_frame.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  const Ink box = CountInk(pixels, {540, 260, 200, 200});
  EXPECT_GT(box.white, 400);
  EXPECT_GT(box.red, 100);
  EXPECT_GT(box.dark, 200);
  const Ink outside = CountInk(pixels, {0, 0, 500, 720});
  EXPECT_EQ(outside.white + outside.red + outside.dark, 0);
  // 晴 ends the first line, れ opens the second: red on both.
  EXPECT_GT(CountInk(pixels, {540, 260, 200, 50}).red, 30);
  EXPECT_GT(CountInk(pixels, {540, 310, 200, 50}).red, 30);
}

}  // namespace
