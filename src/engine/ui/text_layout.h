// Where the letters of a text go when no shaper is set: one box per character, full-width
// characters a font size wide and others half that, lines broken at newlines and where the box
// is full, then aligned. It shows that a text is there, how long it is and in what colours.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_types.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/rich_text.h"

namespace Engine::UI {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct PlacedGlyph {
  LocalRect box;
  std::optional<Color> color;  // the run's tag colour
  int index = 0;               // character number in the plain text (code points)
  // The glyph's picture; an invalid texture draws the box plain (the placeholder look).
  Render::TextureId texture;
  Render::RectF uv{0, 0, 1, 1};
  // The outlined variant, when the shaper was asked for one.
  LocalRect outlineBox;
  Render::TextureId outlineTexture;
  Render::RectF outlineUv{0, 0, 1, 1};
};

// A line of placed glyphs: where it begins in the glyph list and how wide it is.
struct LineExtent {
  std::size_t firstGlyph = 0;
  float width = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // characters that show (not spaces or line breaks)
  int characterCount = 0;
  int lineCount = 0;
};

class TextLayout {
 public:
  static TextLayoutResult Lay(const std::vector<TextRun>& runs, float fontSize, float lineSpacing, TextAnchor anchor,
                              const LocalRect& rect);
  static bool IsWide(char32_t codePoint);
  static float Advance(char32_t codePoint, float fontSize);
  static float LineHeight(float fontSize, float lineSpacing) { return fontSize * 1.25f * lineSpacing; }
  // Code point indices of `text` where Lay's boxes need a new line to fit `width`, moved back
  // where the Japanese rules forbid the break; the text's own line breaks are not listed.
  static std::vector<int> LineStarts(std::u32string_view text, float fontSize, float width);
  // Moves the glyphs of each line (laid out from the box's top left) into the anchor's place.
  static void Align(TextLayoutResult& result, const std::vector<LineExtent>& lines, float lineHeight,
                    TextAnchor anchor, const LocalRect& rect);
};

}  // namespace Engine::UI
