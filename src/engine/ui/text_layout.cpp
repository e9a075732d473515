/*
 * Lays text out with estimated widths, giving each visible character a box. Lay flattens the runs
 * into characters, breaks lines by width and places boxes from the top left; Align then shifts
 * whole lines to the anchor once their widths and number are known. LineStarts measures with the
 * same advances but also applies the line rules, and returns break positions instead of boxes.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/ui/line_rules.h"

namespace Engine::UI {

namespace {

// Colour is kept per character, so a line can break anywhere, whatever the run boundaries.
struct Character {
  char32_t codePoint;
  std::optional<Color> color;
};

// These take up width but get no box. U+3000 is the ideographic space, which counts as wide.
bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == U'\u3000'; }

std::vector<Character> Decode(const std::vector<TextRun>& runs) {
  std::vector<Character> characters;
  for (const TextRun& run : runs) {
    // Each run is decoded by itself, so a code point must not be split between two runs. The loop
    // relies on a decoded length of at least 1.
    for (std::size_t pos = 0; pos < run.text.size();) {
      const Utf8::Decoded decoded = Utf8::Decode(run.text, pos);
      characters.push_back({decoded.codePoint, run.color});
      pos += decoded.length;
    }
  }
  return characters;
}

// The break before `at` on a full line, moved back (never to the line's start) until the new
// line does not begin with a closing mark nor the old one end with an opening bracket.
int RuleCut(std::u32string_view text, int lineStart, int at) {
  for (int cut = at; cut > lineStart + 1; --cut) {
    const auto index = static_cast<std::size_t>(cut);
    if (!LineRules::NoLineStart(text[index]) && !LineRules::NoLineEnd(text[index - 1])) return cut;
  }
  return at;
}

}  // namespace

// East Asian scripts and fullwidth forms; the halfwidth forms from 0xFF61 stay narrow.
bool TextLayout::IsWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

void TextLayout::Align(TextLayoutResult& result, const std::vector<LineExtent>& lines, float lineHeight,
                       TextAnchor anchor, const LocalRect& rect) {
  // Relies on anchors numbered row by row, three to a row, from the top left.
  const int column = static_cast<int>(anchor) % 3;
  const int row = static_cast<int>(anchor) / 3;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Negative moves down. In a box 100 high, a block of 40 in the middle row shifts by -30; a block
  // taller than the box shifts up instead.
  const float yShift = -(rect.size.y - blockHeight) * static_cast<float>(row) * 0.5f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A blank line has the same firstGlyph as the next one, so its range is empty.
    const std::size_t end = i + 1 < lines.size() ? lines[i + 1].firstGlyph : result.glyphs.size();
    const float xShift = (rect.size.x - lines[i].width) * static_cast<float>(column) * 0.5f;
    for (std::size_t g = lines[i].firstGlyph; g < end; ++g) {
      // The outline moves with its glyph, or an aligned text draws its outline out of place.
      result.glyphs[g].box.min = result.glyphs[g].box.min + Vector2{xShift, yShift};
      result.glyphs[g].outlineBox.min = result.glyphs[g].outlineBox.min + Vector2{xShift, yShift};
    }
  }
}

// Returns the indices where wrapped lines begin, leaving out index 0 and starts after a newline.
// Plain letters "abcd" at size 10 in width 10 advance 5 each, giving {2}.
std::vector<int> TextLayout::LineStarts(std::u32string_view text, float fontSize, float width) {
  std::vector<int> starts;
  if (fontSize <= 0) return starts;
  int lineStart = 0;
  float x = 0;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const char32_t cp = text[static_cast<std::size_t>(i)];
    if (cp == U'\n') {
      lineStart = i + 1;
      x = 0;
      continue;
    }
    const float advance = Advance(cp, fontSize);
    // The same test as Lay's, so that a text broken here lays out without further breaks.
    if (x > 0 && x + advance > width + 0.01f) {
      lineStart = RuleCut(text, lineStart, i);
      starts.push_back(lineStart);
      x = 0;
      // Characters between the cut and i move to the new line and must be measured again. If a
      // closing mark at 3 pulls the cut back to 2, x starts at the advance of character 2.
      for (int j = lineStart; j < i; ++j) x += Advance(text[static_cast<std::size_t>(j)], fontSize);
    }
    x += advance;
  }
  return starts;
}

float TextLayout::Advance(char32_t cp, float fontSize) { return IsWide(cp) ? fontSize : fontSize * 0.5f; }

TextLayoutResult TextLayout::Lay(const std::vector<TextRun>& runs, float fontSize, float lineSpacing,
                                 TextAnchor anchor, const LocalRect& rect) {
  TextLayoutResult result;
  const std::vector<Character> characters = Decode(runs);
  // Set before the size check, so the count holds even when nothing can be laid out. Spaces and
  // newlines are included.
  result.characterCount = static_cast<int>(characters.size());
  if (fontSize <= 0) return result;
  const float lineHeight = LineHeight(fontSize, lineSpacing);
  // Leaves a gap between neighbouring boxes: at size 20 it is 1.6 a side, so a wide box is 16.8
  // across and a narrow one 6.8.
  const float inset = fontSize * 0.08f;
  // Starting with one line makes lines.back() valid and gives empty text a line count of 1.
  std::vector<LineExtent> lines{LineExtent{}};
  float x = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t cp = characters[i].codePoint;
    if (cp == U'\n') {
      lines.push_back(LineExtent{result.glyphs.size(), 0});
      x = 0;
      continue;
    }
    const float advance = Advance(cp, fontSize);
    // The x > 0 test lets a character wider than the box stand alone on a line instead of leaving
    // a blank one before it. The small tolerance keeps rounding from breaking a line that fits
    // exactly.
    if (x > 0 && x + advance > rect.size.x + 0.01f) {
      lines.push_back(LineExtent{result.glyphs.size(), 0});
      x = 0;
    }
    if (!IsSpace(cp)) {
      // Top-aligned for now; Align moves each line into place.
      const float top = rect.Max().y - lineHeight * static_cast<float>(lines.size() - 1);
      const LocalRect box{{rect.min.x + x + inset, top - lineHeight + (lineHeight - fontSize) * 0.5f + inset},
                          {advance - 2 * inset, fontSize - 2 * inset}};
      PlacedGlyph& glyph = result.glyphs.emplace_back();
      glyph.box = box;
      glyph.color = characters[i].color;
      // Counts skipped spaces and newlines too: "a b" gives indices 0 and 2.
      glyph.index = static_cast<int>(i);
    }
    x += advance;
    // Spaces count towards the width, so trailing ones affect centred and right-aligned lines.
    lines.back().width = x;
  }
  result.lineCount = static_cast<int>(lines.size());
  Align(result, lines, lineHeight, anchor, rect);
  return result;
}

}  // namespace Engine::UI
