// Filling lines up to a width: the greedy choice of where each line of a paragraph starts,
// given each character's advance and where breaks are allowed. Spaces at a line's end may hang
// over the edge; a stretch with no break allowed that is wider than a line is cut where it fills,
// moved back so that the cut still keeps closing marks and small kana off the new line's start.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace Engine::Text {

class LineFiller {
 public:
  // Code point indices where lines begin; the first is always 0.
  static std::vector<int> Fill(std::u32string_view paragraph, std::span<const float> advances,
                               std::span<const int> opportunities, float width);
  // Characters a Japanese line may not begin with, and those it may not end with.
  static bool NoLineStart(char32_t codePoint);
  static bool NoLineEnd(char32_t codePoint);
  static bool IsSpace(char32_t codePoint) { return codePoint == U' ' || codePoint == U'\t' || codePoint == U'\u3000'; }
};

}  // namespace Engine::Text
