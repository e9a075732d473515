#include "engine/ui/line_breaking_text.h"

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
  std::vector<std::size_t> offsets;
};

PlainLetters Letters(std::string_view message, bool richText) {
  PlainLetters letters;
  const std::vector<RichTag> tags = richText ? RichText::Tags(message) : std::vector<RichTag>{};
  std::size_t nextTag = 0;
  for (std::size_t pos = 0; pos < message.size();) {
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
    if (start <= 0 || start >= static_cast<int>(letters.offsets.size())) continue;
    const std::size_t at = letters.offsets[static_cast<std::size_t>(start)];
    broken.append(message.substr(copied, at - copied));
    broken.push_back('\n');
    copied = at;
  }
  broken.append(message.substr(copied));
  return broken;
}

}  // namespace Engine::UI
