// The Japanese line-start and line-end rules every line breaker here shares: the marks a
// line may not begin with (closing brackets, stops, small kana, the long-vowel mark) and the
// opening brackets it may not end with. The box layout and the text engine both use them, so
// a text breaks by the same rules with or without a font.
#pragma once

namespace Engine::UI {

class LineRules {
 public:
  static bool NoLineStart(char32_t codePoint);
  static bool NoLineEnd(char32_t codePoint);
};

}  // namespace Engine::UI
