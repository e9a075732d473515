/*
 * Splits message text into its letters and a colour for each, and writes coloured letters back as
 * tag pairs. Strip looks for openings, accepts one only when PairEnd finds its closing tag, and
 * leaves everything else in the text. Positions in the message are bytes, while the colour map is
 * keyed by code points, so the two must not be mixed.
 */
#include "text_sound/color_tag_text.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/utf8.h"

namespace ADV::Manager {

namespace {

constexpr std::string_view kOpening = "<color=#";
constexpr std::string_view kClosing = "</color>";
constexpr std::size_t kHexDigits = 6;
// 8 characters of opening, 6 digits and the closing bracket: 15.
constexpr std::size_t kOpeningLength = kOpening.size() + kHexDigits + 1;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// `at` must not lie beyond the end of `text`, or substr throws. The length test comes before the
// last character is read.
bool OpeningAt(std::string_view text, std::size_t at) {
  if (text.substr(at, kOpening.size()) != kOpening || at + kOpeningLength > text.size()) return false;
  const std::string_view digits = text.substr(at + kOpening.size(), kHexDigits);
  return std::all_of(digits.begin(), digits.end(), IsHex) && text[at + kOpeningLength - 1] == '>';
}

bool HasOpening(std::string_view text) {
  for (std::size_t at = text.find(kOpening); at != std::string_view::npos; at = text.find(kOpening, at + 1)) {
    if (OpeningAt(text, at)) return true;
  }
  return false;
}

int CodePoints(std::string_view text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += Engine::Utf8::Decode(text, pos).length;
  return count;
}

// Where the pair opened at `open` closes, or npos when it does not: no closing tag, or another
// opening before it (tags do not nest, so the outer one is letters).
std::size_t PairEnd(std::string_view message, std::size_t open) {
  if (!OpeningAt(message, open)) return std::string_view::npos;
  const std::size_t body = open + kOpeningLength;
  const std::size_t close = message.find(kClosing, body);
  if (close == std::string_view::npos || HasOpening(message.substr(body, close - body))) return std::string_view::npos;
  return close;
}

}  // namespace

// For a plain "a", a red pair around "bc" and a plain "d", the text is "abcd" and the colours have
// entries 1 and 2. Letters outside a pair get no entry.
ColorTagText::Stripped ColorTagText::Strip(std::string_view message) {
  Stripped out;
  int letters = 0;
  const auto appendPlain = [&](std::string_view text) {
    out.text.append(text);
    letters += CodePoints(text);
  };
  std::size_t pos = 0;
  // After a pair the search goes on behind its closing tag. After a rejected opening it moves one
  // byte on while `pos` stays, so the skipped characters are still appended later as letters.
  for (std::size_t open = message.find(kOpening); open != std::string_view::npos;
       open = message.find(kOpening, std::max(pos, open + 1))) {
    const std::size_t close = PairEnd(message, open);
    if (close == std::string_view::npos) continue;
    appendPlain(message.substr(pos, open - pos));
    // Starts one character early to keep the '#': seven characters in all.
    const std::string colour(message.substr(open + kOpening.size() - 1, kHexDigits + 1));
    const std::size_t body = open + kOpeningLength;
    const int count = CodePoints(message.substr(body, close - body));
    // Must run before the body is appended: until then `letters` is the index of the body's first
    // letter.
    for (int i = 0; i < count; ++i) out.colors[letters + i] = colour;
    appendPlain(message.substr(body, close - body));
    pos = close + kClosing.size();
  }
  appendPlain(message.substr(pos));
  return out;
}

// The letters "a<b" become three pairs, holding "a", "<" and "b". A lone '<' gets an empty pair on
// either side.
void ColorTagText::AppendColored(std::string& out, std::string_view colour, std::string_view letters) {
  const auto open = [&] {
    out.append("<color=");
    out.append(colour);
    out.push_back('>');
  };
  open();
  for (std::size_t at = letters.find('<'); at != std::string_view::npos; at = letters.find('<')) {
    out.append(letters.substr(0, at));
    out.append(kClosing);
    open();
    out.push_back('<');
    out.append(kClosing);
    open();
    letters.remove_prefix(at + 1);
  }
  out.append(letters);
  out.append(kClosing);
}

void ColorTagText::AppendBare(std::string& out, std::string_view colour, std::string_view letter) {
  if (letter == "<") {
    AppendColored(out, colour, letter);
  } else {
    out.append(letter);
  }
}

std::string ColorTagText::Hex(Engine::Color color, bool lowerCase) {
  // Clamping keeps each channel within two digits, so the result fits the buffer. 0.5 gives 127.5,
  // cut to 127, or 7F.
  const auto channel = [](float value) { return static_cast<unsigned>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, lowerCase ? "#%02x%02x%02x" : "#%02X%02X%02X", channel(color.r),
                channel(color.g), channel(color.b));
  return buffer;
}

// Letter i runs from offset i to offset i + 1, the last one included thanks to the closing entry.
// "aé" gives 0, 1, 3, and an empty text gives just 0.
std::vector<std::size_t> ColorTagText::LetterOffsets(std::string_view text) {
  std::vector<std::size_t> offsets;
  for (std::size_t pos = 0; pos < text.size(); pos += Engine::Utf8::Decode(text, pos).length) offsets.push_back(pos);
  offsets.push_back(text.size());
  return offsets;
}

}  // namespace ADV::Manager
