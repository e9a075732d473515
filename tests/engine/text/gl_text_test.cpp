// Text drawn through the text engine on a real (headless) GL context: the atlas glyphs show as
// white letters, the coloured run in its colour, the outline dark around them, and what lies
// below the baseline (descenders, underscores) drawn whole. For a look at the frames,
// ADVPLAY_TEST_PICTURES names a folder to write them to (text_frame.png, below_baseline_N.png);
// without it the tests write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

class GlText : public GlTest {
 protected:
  // The canvas drawn over a mid-grey stage, so that white letters and dark outlines both show.
  std::vector<std::uint8_t> DrawOnGrey(Engine::UI::Canvas& canvas) {
    Engine::Render::DrawList canvasList;
    canvas.Render(canvasList);
    DrawList list;
    list.Add(RectQuad({0, 0, 1280, 720}, Color{0.4f, 0.45f, 0.5f, 1}));
    for (const Quad& quad : canvasList.Quads()) list.Add(quad);
    return DrawStage(list);
  }
};

struct Ink {
  int white = 0, red = 0, dark = 0;
};

void WritePicture(const std::vector<std::uint8_t>& pixels, const std::string& name) {
  const char* folder = std::getenv("ADVPLAY_TEST_PICTURES");
  if (folder == nullptr) return;
  const std::vector<std::uint8_t> png = Engine::EncodePng(Engine::Image{1280, 720, pixels, false});
  std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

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
  const auto pixels = DrawOnGrey(canvas);
  WritePicture(pixels, "text_frame.png");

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

// A line of Latin letters with descenders, underscores and Japanese, one size at a time. A font's
// own hints can take rows away below the baseline (IPAGothic's underscore vanishes at 20, 28
// and 37 pixels), so the sizes are ones where they did, with and without the outline.
struct BelowBaseline {
  float fontSize;
  bool outline;
};

class GlTextBelowBaseline : public GlText, public testing::WithParamInterface<BelowBaseline> {};

constexpr std::string_view kLine = "snake_case A_B xyz gjy 日本語＿です";

// Stage columns from the right edge of the drawn glyph before character `index` (its outline's,
// when it has one) to the left edge of the one after: that character's place, whether or not it
// was drawn, and none of its neighbours' ink.
std::pair<int, int> ColumnsOf(const Engine::UI::TextLayoutResult& layout, const Engine::UI::Affine2& toStage,
                              int index) {
  float left = 0, right = 1280;
  for (const Engine::UI::PlacedGlyph& glyph : layout.glyphs) {
    const Engine::UI::LocalRect& box = glyph.outlineTexture.Valid() ? glyph.outlineBox : glyph.box;
    if (glyph.index < index) left = std::max(left, toStage.Apply(box.Max()).x);
    if (glyph.index > index) right = std::min(right, toStage.Apply(box.min).x);
  }
  return {static_cast<int>(std::floor(left)), static_cast<int>(std::ceil(right))};
}

// Rows of `columns` holding ink, top to bottom: a letter's white or its outline's black, set off
// from the grey beneath.
std::vector<int> InkRows(const std::vector<std::uint8_t>& pixels, std::pair<int, int> columns, int top, int bottom) {
  std::vector<int> rows;
  for (int y = top; y < bottom; ++y) {
    for (int x = columns.first; x < columns.second; ++x) {
      if (std::abs(PixelAt(pixels, 1280, x, y).r - 102) > 40) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST_P(GlTextBelowBaseline, DrawsWhatLiesBelowTheBaselineWhole) {
  ADVPLAY_REQUIRE_FONTS(kIpaGothic, kVlGothic);
  const BelowBaseline param = GetParam();
  Engine::Text::TextEngine engine(Renderer(), Engine::Text::FontSet::Load(Engine::Text::FontSet::DefaultPaths()).fonts);
  Engine::UI::Canvas canvas;
  canvas.TextShaper(&engine);
  Engine::UI::Node& node = canvas.Root().CreateChild("Line");
  Engine::UI::RectPlacement placement;
  placement.sizeDelta = {1100, 120};
  node.Transform().Placement(placement);
  Engine::UI::Text& text = node.AddComponent<Engine::UI::Text>();
  text.FontSize(param.fontSize);
  text.Color({1, 1, 1, 1});
  text.Outline(param.outline);
  text.Value(std::string(kLine));
  const auto pixels = DrawOnGrey(canvas);
  WritePicture(pixels, "below_baseline_" + std::to_string(static_cast<int>(param.fontSize)) + ".png");

  const Engine::UI::TextLayoutResult& layout = text.LaidOut();
  ASSERT_EQ(layout.lineCount, 1);
  const Engine::UI::Affine2 toStage = node.Transform().LocalToStage();
  const std::u32string line = Engine::Text::DecodeUtf8(kLine);
  const auto indexOf = [&](char32_t c, std::size_t from = 0) { return static_cast<int>(line.find(c, from)); };
  // The capital B stands on the baseline: its lowest row of ink is the baseline's. Its own box
  // only, as the underscore before it may reach into its first column.
  const auto capital = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                                    [&](const Engine::UI::PlacedGlyph& glyph) { return glyph.index == indexOf(U'B'); });
  ASSERT_NE(capital, layout.glyphs.end());
  const Engine::Vector2 capitalTopLeft = toStage.Apply({capital->box.min.x, capital->box.Max().y});
  const Engine::Vector2 capitalBottomRight = toStage.Apply({capital->box.Max().x, capital->box.min.y});
  const std::vector<int> capitalRows =
      InkRows(pixels, {static_cast<int>(capitalTopLeft.x), static_cast<int>(capitalBottomRight.x)},
              static_cast<int>(capitalTopLeft.y), static_cast<int>(capitalBottomRight.y));
  ASSERT_FALSE(capitalRows.empty());
  const int baseline = capitalRows.back();
  EXPECT_FALSE(InkRows(pixels, ColumnsOf(layout, toStage, indexOf(U'日')), 300, 420).empty());
  // A descender reaches two rows or more below the baseline at these sizes; an underscore is one
  // row or more, apart from the letters.
  for (std::size_t at = 0; at < line.size(); ++at) {
    const bool underscore = line[at] == U'_' || line[at] == U'＿';
    if (!underscore && std::u32string_view(U"gjy").find(line[at]) == std::u32string_view::npos) continue;
    const std::vector<int> below = InkRows(pixels, ColumnsOf(layout, toStage, static_cast<int>(at)), baseline + 1, 420);
    EXPECT_GE(below.size(), underscore ? 1u : 2u)
        << "character " << at << " of the line at " << param.fontSize << " pixels: rows of ink below row " << baseline;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlTextBelowBaseline,
                         testing::Values(BelowBaseline{20, false}, BelowBaseline{26, true}, BelowBaseline{28, true},
                                         BelowBaseline{37, false}),
                         [](const testing::TestParamInfo<BelowBaseline>& info) {
                           return std::to_string(static_cast<int>(info.param.fontSize)) +
                                  (info.param.outline ? "Outlined" : "Plain");
                         });

}  // namespace
