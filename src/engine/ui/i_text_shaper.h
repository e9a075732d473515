// What a text element asks of the text engine: lay its coloured runs out in a box with real
// glyphs. The UI library knows only this interface, so it builds without the font libraries;
// a text without a shaper draws placeholder boxes.
#pragma once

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
};

}  // namespace Engine::UI
