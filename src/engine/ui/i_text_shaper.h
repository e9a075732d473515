// What a text element asks of the text engine: lay its coloured runs out in a box with real
// glyphs. The UI library knows only this interface, so it builds without the font libraries;
// a text without a shaper draws placeholder boxes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/rect_math.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace Engine::UI {

struct TextStyle {
  float fontSize = 24;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  float outlineWidth = 0;  // 0: no outlined glyphs wanted
};

class ITextShaper {
 public:
  virtual ~ITextShaper() = default;
  virtual TextLayoutResult Lay(const std::vector<TextRun>& runs, const TextStyle& style, const LocalRect& rect) = 0;
  // Code point indices of the plain `text` where Lay would begin a new line in a box `width`
  // wide, its own line breaks not counted. A shaper that does not measure gets the box rules.
  virtual std::vector<int> LineStarts(std::u32string_view text, const TextStyle& style, float width) {
    return TextLayout::LineStarts(text, style.fontSize, width);
  }
};

}  // namespace Engine::UI
