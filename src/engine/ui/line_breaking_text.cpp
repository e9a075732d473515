/*
 * Finds where lines begin by measuring only the letters of a message, then writes a '\n' at the
 * matching byte of the tagged string. Breaking comes before cutting: the cut counts the '\n'
 * characters, so text without one is a single line to it, however wide it is.
 */
#include "engine/ui/line_breaking_text.h"

#include <algorithm>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/ui/node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace Engine::UI {

namespace {

// The letters of a message without its tags, and where each one starts in the message.
struct PlainLetters {
  std::u32string text;
  // Byte positions, one per letter of text: "あいう" has 0, 3 and 6.
  std::vector<std::size_t> offsets;
};

PlainLetters Letters(std::string_view message, bool richText) {
  PlainLetters letters;
  const std::vector<RichTag> tags = richText ? RichText::Tags(message) : std::vector<RichTag>{};
  std::size_t nextTag = 0;
  for (std::size_t pos = 0; pos < message.size();) {
    // Relies on the tags coming in order of their position; a tag is stepped over whole and adds
    // no letter.
    if (nextTag < tags.size() && tags[nextTag].begin == pos) {
      pos += tags[nextTag++].length;
      continue;
    }
    const Utf8::Decoded decoded = Utf8::Decode(message, pos);
    letters.text.push_back(decoded.codePoint);
    letters.offsets.push_back(pos);
    pos += decoded.length;
  }
  return letters;
}

}  // namespace

std::string LineBreakingText::Break(Text& element, std::string_view message) {
  return Break(element.ActiveShaper(), element.Style(), element.GetNode().Transform().Rect().size.x, message,
               element.RichText());
}

std::string LineBreakingText::Break(ITextShaper* shaper, const TextStyle& style, float width,
                                    std::string_view message, bool richText) {
  const PlainLetters letters = Letters(message, richText);
  const std::vector<int> starts = shaper != nullptr ? shaper->LineStarts(letters.text, style, width)
                                                    : TextLayout::LineStarts(letters.text, style.fontSize, width);
  std::string broken;
  broken.reserve(message.size() + starts.size());
  std::size_t copied = 0;
  for (const int start : starts) {
    // Letter 0 already begins the first line, and a start past the last letter has nothing to move
    // down. With starts 0 and 2, "abcd" becomes "ab\ncd".
    if (start <= 0 || start >= static_cast<int>(letters.offsets.size())) continue;
    const std::size_t at = letters.offsets[static_cast<std::size_t>(start)];
    broken.append(message.substr(copied, at - copied));
    broken.push_back('\n');
    copied = at;
  }
  broken.append(message.substr(copied));
  return broken;
}

std::string LineBreakingText::CutToHeight(Text& element, std::string_view broken) {
  const TextStyle style = element.Style();
  const float lineHeight = TextLayout::LineHeight(style.fontSize, style.lineSpacing);
  const float height = element.GetNode().Transform().Rect().size.y;
  // A partly fitting line is dropped: height 50 with line height 20 gives 2.
  const int lines = lineHeight > 0 ? static_cast<int>(height / lineHeight) : 1;
  return CutToLines(broken, std::max(lines, 1), element.RichText());
}

std::string LineBreakingText::CutToLines(std::string_view broken, int maxLines, bool richText) {
  std::size_t end = 0;
  for (int line = 0; line < maxLines; ++line) {
    end = broken.find('\n', end);
    if (end == std::string_view::npos) return std::string(broken);
    ++end;
  }
  // Drops the last '\n' too: "a\nb\nc" cut to 2 lines keeps "a\nb" and ends as "a\n…". maxLines
  // must be at least 1, which CutToHeight ensures.
  std::string kept(broken.substr(0, end - 1));
  const PlainLetters letters = Letters(kept, richText);
  if (!letters.offsets.empty()) {
    const std::size_t last = letters.offsets.back();
    kept.erase(last, Utf8::Decode(kept, last).length);
  }
  int open = 0;
  for (const RichTag& tag : richText ? RichText::Tags(kept) : std::vector<RichTag>{}) open += tag.color ? 1 : -1;
  // Closed before the ellipsis is added, which therefore stands outside the cut colour run.
  for (; open > 0; --open) kept += "</color>";
  return kept + "\u2026";
}

}  // namespace Engine::UI
