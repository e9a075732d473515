// The colour tags of rich text: "<color=#RRGGBB>" or "#RRGGBBAA" (quotes allowed) up to
// "</color>", nested. Text is split into runs of one colour; anything that is not a well-formed
// colour tag stays in the text as written, so a typo shows instead of vanishing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace Engine::UI {

// One colour tag as the parser takes it: where it sits in the text and, for an opening tag, its
// colour (none for a closing tag).
struct RichTag {
  std::size_t begin = 0;
  std::size_t length = 0;
  std::optional<Color> color;
};

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the text's own colour
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text);
  // The tags Parse consumes, in order; every other byte of the text shows.
  static std::vector<RichTag> Tags(std::string_view text);
  // "#RRGGBB" or "#RRGGBBAA", hex digits in either case.
  static std::optional<Color> ParseColor(std::string_view text);
  // The text without its colour tags.
  static std::string Strip(std::string_view text);
};

}  // namespace Engine::UI
