// UTF-8 helpers. Text is UTF-8 in memory everywhere; where the script formats count
// characters they count UTF-16 code units, so these helpers give both views of a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t codePoint;  // kReplacement for a malformed sequence
  std::size_t length;  // bytes consumed, at least 1
};

// Decodes one code point at `pos` (which must be < text.size()). A malformed or truncated
// sequence consumes one byte and yields U+FFFD, as a forgiving UTF-8 decoder does.
Decoded Decode(std::string_view text, std::size_t pos);

// UTF-16 code units the code point takes (2 outside the BMP).
constexpr int Utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Length of the text in UTF-16 code units.
std::size_t Utf16Length(std::string_view text);

void Append(std::string& out, char32_t cp);

// True when the whole text is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValid(std::string_view text);

// Copy of the text with each malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

}  // namespace Engine::Utf8
