// The text engine the canvas's texts draw through: fonts, HarfBuzz shaping, ICU's strict
// Japanese line breaking and the glyph atlas behind Engine::UI::ITextShaper. One engine serves
// every text of a renderer; its glyphs stay in the atlas for the engine's life.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/text/font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/line_breaker.h"
#include "engine/text/text_shaper.h"
#include "engine/ui/i_text_shaper.h"

namespace Engine::Text {

class TextEngine final : public UI::ITextShaper {
 public:
  TextEngine(Render::IRenderer& renderer, std::unique_ptr<FontSet> fonts);

  UI::TextLayoutResult Lay(const std::vector<UI::TextRun>& runs, const UI::TextStyle& style,
                           const UI::LocalRect& rect) override;
  // Where Lay breaks lines: shaped advances, ICU's strict break opportunities, greedy filling.
  std::vector<int> LineStarts(std::u32string_view text, const UI::TextStyle& style, float width) override;

  const FontSet& Fonts() const { return *fonts_; }
  GlyphAtlas& Atlas() { return atlas_; }

 private:
  struct Character {
    char32_t codePoint;
    int run;
  };
  struct Pen {
    float x = 0;
    float baseline = 0;
    float scale = 1;
    int pixelSize = 0;
    int outline = 0;
  };
  static Pen PenFor(const UI::TextStyle& style);
  // Shapes paragraph_ and leaves each character's advance, in units, in advances_.
  std::vector<ShapedGlyph> MeasureParagraph(const Pen& pen);
  void LayParagraph(const std::vector<UI::TextRun>& runs, std::size_t begin, std::size_t end,
                    const UI::TextStyle& style, const UI::LocalRect& rect, UI::TextLayoutResult& result,
                    std::vector<UI::LineExtent>& lines);
  void PlaceGlyph(const ShapedGlyph& glyph, const Pen& pen, const std::optional<Color>& color, int index,
                  UI::TextLayoutResult& result);

  std::unique_ptr<FontSet> fonts_;
  TextShaper shaper_;
  LineBreaker breaker_;
  GlyphAtlas atlas_;
  std::vector<Character> characters_;  // reused between layouts
  std::u32string paragraph_;
  std::vector<float> advances_;
};

}  // namespace Engine::Text
