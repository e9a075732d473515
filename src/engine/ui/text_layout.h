// Where the letters of a text go until real shaping arrives: one box per character, full-width
// characters a font size wide and others half that, lines broken at newlines and where the box
// is full, then aligned. It shows that a text is there, how long it is and in what colours.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/color.h"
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
};

}  // namespace Engine::UI
