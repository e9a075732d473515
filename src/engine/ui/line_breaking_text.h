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
  // What of a broken message fits the element's height; see CutToLines.
  static std::string CutToHeight(Text& element, std::string_view broken);
  // The first `maxLines` lines of a broken message; when there are more, the last kept line
  // gives up its last letter to "…" and a colour run cut open is closed, so that a message
  // too long for its window ends visibly at the window's edge instead of running past it.
  static std::string CutToLines(std::string_view broken, int maxLines, bool richText = true);
};

}  // namespace Engine::UI
