/*
 * Reads, writes, counts and checks UTF-8 around one decoder. Decode reports a bad sequence as
 * U+FFFD with a length of one, and IsValid and Sanitize recognise damage by that pair, since a
 * genuine U+FFFD takes three bytes. Callers advance by the returned length, which is never zero,
 * so their loops end.
 */
#include "engine/core/utf8.h"

#include <cstring>

namespace Engine::Utf8 {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

Decoded Decode(std::string_view text, std::size_t pos) {
  const auto c0 = static_cast<unsigned char>(text[pos]);
  if (c0 < 0x80) return {c0, 1};
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // C0 and C1 could begin only overlong forms, and F5 upwards would pass U+10FFFF, so the lead
  // ranges leave them out. `minimum` is the smallest code point that needs the length.
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    extra = 1, cp = c0 & 0x1F, minimum = 0x80;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    extra = 2, cp = c0 & 0x0F, minimum = 0x800;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    extra = 3, cp = c0 & 0x07, minimum = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  // pos + extra is the index of the last byte needed, so a sequence cut off by the end of the text
  // stops here, before any read beyond it.
  if (pos + extra >= text.size()) return {kReplacement, 1};
  for (int i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(c)) return {kReplacement, 1};
    // For E3 80 80, `cp` starts as 3, becomes 0xC0 and ends as 0x3000.
    cp = (cp << 6) | (c & 0x3F);
  }
  // E0 80 80 yields 0, below 0x800, and ED A0 80 yields the surrogate 0xD800; both are refused.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1};
  return {cp, static_cast<std::size_t>(extra) + 1};
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++units, ++i;
      continue;
    }
    const Decoded d = Decode(text, i);
    units += Utf16Units(d.codePoint);
    i += d.length;
  }
  return units;
}

// Picks the length from the size of `cp` without checking it, so keeping out surrogates and values
// above U+10FFFF is up to the caller. U+3042 becomes E3 81 82.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsValid(std::string_view text) {
  // Scripts are mostly ASCII markup and three-byte Japanese: both have a fast path here, as
  // every script load validates its whole text.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xE1 && c <= 0xEC && i + 2 < n && IsContinuation(p[i + 1]) && IsContinuation(p[i + 2])) {
      i += 3;  // the common three-byte range: no overlong or surrogate form is possible here
    } else {
      const Decoded d = Decode(text, i);
      if (d.codePoint == kReplacement && d.length == 1) return false;
      i += d.length;
    }
  }
  return true;
}

std::string Sanitize(std::string_view text) {
  if (IsValid(text)) return std::string(text);
  std::string out;
  // A replaced byte grows to three, so the 16 spare bytes cover eight replacements.
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = Decode(text, i);
    if (d.codePoint == kReplacement && d.length == 1)
      Append(out, kReplacement);
    else
      out.append(text.substr(i, d.length));
    i += d.length;
  }
  return out;
}

}  // namespace Engine::Utf8
