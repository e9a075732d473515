/*
 * Turns coloured runs of UTF-8 text into placed glyph quads. Lay decodes the runs into one list of
 * characters, splits it at newlines and hands the paragraphs to LayParagraph, which shapes, breaks
 * into lines and places glyphs through the atlas; the anchor is applied at the end. LineStarts
 * takes the same measuring and breaking steps without placing anything, so its breaks agree with
 * Lay's for the same text, style and width. The members characters_, paragraph_ and advances_ are
 * scratch space overwritten by later calls, so calls must not overlap.
 */
#include "engine/text/text_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/text/line_filler.h"

namespace Engine::Text {

// The set must not be null. The shaper and the atlas are handed *fonts_, so fonts_ has to be
// constructed first, which depends on the order of the members in the class and not on this list.
TextEngine::TextEngine(Render::IRenderer& renderer, std::unique_ptr<FontSet> fonts)
    : fonts_(std::move(fonts)), shaper_(*fonts_), atlas_(renderer, *fonts_) {}

UI::TextLayoutResult TextEngine::Lay(const std::vector<UI::TextRun>& runs, const UI::TextStyle& style,
                                     const UI::LocalRect& rect) {
  UI::TextLayoutResult result;
  characters_.clear();
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const std::string& text = runs[run].text;
    for (std::size_t pos = 0; pos < text.size();) {
      const Utf8::Decoded decoded = Utf8::Decode(text, pos);
      characters_.push_back({decoded.codePoint, static_cast<int>(run)});
      pos += decoded.length;
    }
  }
  result.characterCount = static_cast<int>(characters_.size());
  // Without a positive size there is no scale to work with; the result then carries the character
  // count and no lines.
  if (style.fontSize <= 0) return result;
  std::vector<UI::LineExtent> lines;
  std::size_t begin = 0;
  // The step past the last character closes the final paragraph. "a\n" gives [0, 1) and [2, 2), so
  // two lines, and empty text still gives one.
  for (std::size_t i = 0; i <= characters_.size(); ++i) {
    if (i < characters_.size() && characters_[i].codePoint != U'\n') continue;
    LayParagraph(runs, begin, i, style, rect, result, lines);
    begin = i + 1;
  }
  result.lineCount = static_cast<int>(lines.size());
  // Glyphs so far start at the rect's top left; the anchor can be applied only now that the line
  // widths and the line count are known.
  UI::TextLayout::Align(result, lines, UI::TextLayout::LineHeight(style.fontSize, style.lineSpacing), style.anchor,
                        rect);
  return result;
}

// FreeType is given whole pixels and the scale makes up the difference: size 20.5 is rasterised at
// 21 and drawn at about 0.976. The upper limit of 4095 is the largest size the atlas key can hold.
// A positive outline is at least 1 pixel, so a thin one does not round away.
TextEngine::Pen TextEngine::PenFor(const UI::TextStyle& style) {
  Pen pen;
  pen.pixelSize = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, 4095);
  pen.scale = style.fontSize / static_cast<float>(pen.pixelSize);
  pen.outline = style.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.outlineWidth / pen.scale))) : 0;
  return pen;
}

// Expects paragraph_ to be filled and leaves its advances, in layout units, in advances_. They are
// summed because one character may yield several glyphs; a character with no glyph of its own
// stays at 0.
std::vector<ShapedGlyph> TextEngine::MeasureParagraph(const Pen& pen) {
  std::vector<ShapedGlyph> glyphs = shaper_.Shape(paragraph_, pen.pixelSize);
  advances_.assign(paragraph_.size(), 0.0f);
  for (const ShapedGlyph& glyph : glyphs) advances_[static_cast<std::size_t>(glyph.character)] += glyph.advance * pen.scale;
  return glyphs;
}

std::vector<int> TextEngine::LineStarts(std::u32string_view text, const UI::TextStyle& style, float width) {
  std::vector<int> starts;
  if (style.fontSize <= 0) return starts;
  const Pen pen = PenFor(style);
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    paragraph_.assign(text.substr(begin, i - begin));
    MeasureParagraph(pen);
    const std::vector<int> paragraphStarts =
        LineFiller::Fill(paragraph_, advances_, breaker_.Opportunities(paragraph_), width);
    // Skips the first start, which is the paragraph's own beginning and not a wrap. In "ab\ncdef"
    // broken after "cd", the starts {0, 2} and a begin of 3 give 5.
    for (std::size_t line = 1; line < paragraphStarts.size(); ++line) {
      starts.push_back(static_cast<int>(begin) + paragraphStarts[line]);
    }
    begin = i + 1;
  }
  return starts;
}

// Lays characters_[begin, end) (no newline inside) out as one or more lines below those before.
void TextEngine::LayParagraph(const std::vector<UI::TextRun>& runs, std::size_t begin, std::size_t end,
                              const UI::TextStyle& style, const UI::LocalRect& rect, UI::TextLayoutResult& result,
                              std::vector<UI::LineExtent>& lines) {
  Pen pen = PenFor(style);
  paragraph_.clear();
  for (std::size_t i = begin; i < end; ++i) paragraph_.push_back(characters_[i].codePoint);
  const std::vector<ShapedGlyph> glyphs = MeasureParagraph(pen);
  const std::vector<int> opportunities = breaker_.Opportunities(paragraph_);
  const std::vector<int> starts = LineFiller::Fill(paragraph_, advances_, opportunities, rect.size.x);

  const float lineHeight = UI::TextLayout::LineHeight(style.fontSize, style.lineSpacing);
  const FontMetrics metrics = shaper_.Metrics(pen.pixelSize);
  const float glyphHeight = (metrics.ascender + metrics.descender) * pen.scale;
  std::size_t next = 0;
  for (std::size_t line = 0; line < starts.size(); ++line) {
    const int lineEnd = line + 1 < starts.size() ? starts[line + 1] : static_cast<int>(paragraph_.size());
    const float top = rect.Max().y - lineHeight * static_cast<float>(lines.size());
    // Centres the glyph height in the line. With a line height of 30, ascender 20, descender 4 and
    // scale 1, 3 is left above and the baseline lies 23 below the top.
    pen.baseline = top - (lineHeight - glyphHeight) * 0.5f - metrics.ascender * pen.scale;
    pen.x = rect.min.x;
    lines.push_back({result.glyphs.size(), 0});
    float inkEnd = 0;
    // The cursor runs on from line to line, which relies on the glyphs coming in ascending
    // character order.
    for (; next < glyphs.size() && glyphs[next].character < lineEnd; ++next) {
      const ShapedGlyph& glyph = glyphs[next];
      const std::size_t at = begin + static_cast<std::size_t>(glyph.character);
      PlaceGlyph(glyph, pen, runs[static_cast<std::size_t>(characters_[at].run)].color, static_cast<int>(at), result);
      pen.x += glyph.advance * pen.scale;
      // Spaces at the end do not widen the line: advances of 10, 10 and a space of 5 give 20, so
      // alignment goes by what is seen.
      if (!LineFiller::IsSpace(paragraph_[static_cast<std::size_t>(glyph.character)])) inkEnd = pen.x - rect.min.x;
    }
    lines.back().width = inkEnd;
  }
}

void TextEngine::PlaceGlyph(const ShapedGlyph& glyph, const Pen& pen, const std::optional<Color>& color, int index,
                            UI::TextLayoutResult& result) {
  // Tabs, carriage returns and other controls have no picture; drawing one would show a box.
  const char32_t codePoint = characters_[static_cast<std::size_t>(index)].codePoint;
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) return;
  const AtlasGlyph& image = atlas_.Glyph(glyph.face, glyph.glyphId, pen.pixelSize, 0);
  // A space adds no quad, so the result may hold fewer glyphs than characters; the index ties each
  // quad to its character.
  if (!image.texture.Valid()) return;
  // The y axis points up: a baseline of 77, a top of 18 and a height of 20 span 75 to 95 at scale
  // 1. The outlined bitmap brings its own left and top, so the same sum lines it up around the
  // fill.
  const auto boxOf = [&](const AtlasGlyph& g) {
    const float left = pen.x + (glyph.xOffset + static_cast<float>(g.left)) * pen.scale;
    const float top = pen.baseline + (glyph.yOffset + static_cast<float>(g.top)) * pen.scale;
    const float height = static_cast<float>(g.height) * pen.scale;
    return UI::LocalRect{{left, top - height}, {static_cast<float>(g.width) * pen.scale, height}};
  };
  UI::PlacedGlyph placed;
  placed.box = boxOf(image);
  placed.color = color;
  placed.index = index;
  placed.texture = image.texture;
  placed.uv = image.uv;
  if (pen.outline > 0) {
    const AtlasGlyph& outline = atlas_.Glyph(glyph.face, glyph.glyphId, pen.pixelSize, pen.outline);
    placed.outlineBox = boxOf(outline);
    placed.outlineTexture = outline.texture;
    placed.outlineUv = outline.uv;
  }
  result.glyphs.push_back(placed);
}

}  // namespace Engine::Text
