// Breaking a message into the lines of its text element before it is shown: the element's
// shaper (or the box rules without a font) says where lines must begin, and line breaks are
// written into the string there. Colour tags stay where they are and are not measured, so a
// coloured run that crosses a line keeps its tags; breaks already in the text are kept.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/i_text_shaper.h"

namespace Engine::UI {

class Text;

class LineBreakingText {
 public:
  // `message` as it fits the element's width with its font size and shaper.
  static std::string Break(Text& element, std::string_view message);
  // The same for a shaper (null: the box rules), a style and a width; `richText` says whether
  // colour tags are tags or letters.
  static std::string Break(ITextShaper* shaper, const TextStyle& style, float width, std::string_view message,
                           bool richText = true);
};

}  // namespace Engine::UI
