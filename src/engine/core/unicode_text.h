// Unicode-aware text operations on UTF-8: white space as the script formats define it
// (the ideographic space U+3000 included) and simple, length-preserving lower-casing.
#pragma once

#include <string>
#include <string_view>

namespace Engine::UnicodeText {

// The Unicode white-space characters (category Z plus the C0 controls TAB..CR and U+0085).
bool IsWhiteSpace(char32_t cp);

std::string_view TrimSlow(std::string_view text);

// Removes white space at both ends. The view points into `text`.
inline std::string_view Trim(std::string_view text) {
  // Most texts begin and end with a printable ASCII character: nothing to trim.
  const auto printable = [](char c) { return c > 0x20 && c < 0x7F; };
  if (!text.empty() && printable(text.front()) && printable(text.back())) return text;
  return TrimSlow(text);
}

// Simple lower-case mapping of ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and the
// full-width Latin letters. Every mapping keeps the UTF-8 byte length, so a lowered text can
// be compared with another lowered text of the same length without allocation.
char32_t ToLower(char32_t cp);
std::string ToLower(std::string_view text);
void AppendLower(std::string& out, std::string_view text);

// `text` lower-cased equals `lowered` (which the caller has already lower-cased).
bool LowerEquals(std::string_view text, std::string_view lowered);

}  // namespace Engine::UnicodeText
