/*
 * Trims and lower-cases UTF-8 text, handling ASCII bytes directly and passing other characters
 * through Utf8::Decode. TrimSlow does the work when the inline Trim cannot settle the matter from
 * the two end bytes. AppendLower maps one character at a time and the string form of ToLower wraps
 * it. LowerEquals falls back on that copy, and depends on each mapping keeping its UTF-8 length.
 */
#include "engine/core/unicode_text.h"

#include "engine/core/utf8.h"

namespace Engine::UnicodeText {

bool IsWhiteSpace(char32_t cp) {
  if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
  switch (cp) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

namespace {

// Every white-space character other than ASCII starts with one of these bytes; any other
// byte settles the question without decoding.
bool MayStartNonAsciiSpace(unsigned char c) { return c == 0xC2 || (c >= 0xE1 && c <= 0xE3); }

bool IsAsciiSpace(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

}  // namespace

std::string_view TrimSlow(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto c = static_cast<unsigned char>(text[begin]);
    if (c < 0x80) {
      if (!IsAsciiSpace(c)) break;
      ++begin;
      continue;
    }
    if (!MayStartNonAsciiSpace(c)) break;
    const auto d = Utf8::Decode(text, begin);
    // A malformed byte decodes to U+FFFD, which is not white space, so trimming stops there.
    if (!IsWhiteSpace(d.codePoint)) break;
    begin += d.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const auto last = static_cast<unsigned char>(text[end - 1]);
    if (last < 0x80) {
      if (!IsAsciiSpace(last)) break;
      --end;
      continue;
    }
    // Step back to the start of the last character.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    if (!MayStartNonAsciiSpace(static_cast<unsigned char>(text[start]))) break;
    const auto d = Utf8::Decode(text, start);
    // Decoding forwards must finish exactly at `end`. After an "a", the bytes E3 80 80 80 decode
    // with length 3 where 4 are left, so the stray last byte stops the trimming.
    if (start + d.length != end || !IsWhiteSpace(d.codePoint)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

char32_t ToLower(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 32;
  if (cp >= 0x100 && cp <= 0x17F) {
    // Latin Extended-A pairs upper/lower by parity, with the block's two irregular stretches.
    if (cp == 0x130 || cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    // In these stretches the capitals are odd: U+0139 becomes U+013A, while elsewhere in the block
    // U+0100 becomes U+0101.
    const bool oddLower = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (oddLower) return (cp % 2 == 1) ? cp + 1 : cp;
    // An even code point whose lower case lies outside the block, so it must be caught before the
    // parity rule.
    if (cp == 0x178) return 0xFF;
    return (cp % 2 == 0) ? cp + 1 : cp;
  }
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;  // Greek capitals
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                 // Cyrillic basic
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;                 // Cyrillic Ѐ..Џ
  if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 32;               // full-width A..Z
  return cp;
}

void AppendLower(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c));
      ++i;
      continue;
    }
    const auto d = Utf8::Decode(text, i);
    // ASCII was handled above, so a length of one can only mean a malformed byte.
    if (d.length == 1) {
      out.push_back(text[i]);  // keep malformed bytes as they are
    } else {
      Utf8::Append(out, ToLower(d.codePoint));
    }
    i += d.length;
  }
}

std::string ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendLower(out, text);
  return out;
}

bool LowerEquals(std::string_view text, std::string_view lowered) {
  // Lowering keeps the byte length, malformed bytes included, so texts of different sizes cannot
  // be equal.
  if (text.size() != lowered.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The first byte outside ASCII ends the bytewise pass, and a fully lowered copy is compared
    // instead.
    if (c >= 0x80) return ToLower(text) == lowered;
    const char l = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    if (l != lowered[i]) return false;
  }
  return true;
}

}  // namespace Engine::UnicodeText
