/*
 * Tags makes one pass from left to right and decides which '<' begin a real tag. Parse cuts the
 * text at those places and keeps a stack of open colours, and Strip joins what Parse leaves. Parse
 * does not judge tags itself, so the three cannot disagree about what is markup.
 */
#include "engine/ui/rich_text.h"

namespace Engine::UI {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two characters without checking the length, so callers must pass at least two. "80" gives
// 128 / 255, about 0.502.
std::optional<float> HexByte(std::string_view two) {
  const int high = HexDigit(two[0]);
  const int low = HexDigit(two[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<float>(high * 16 + low) / 255.0f;
}

// The colour of an opening tag "<color=...>" at the start of `text`, and the tag's length.
std::optional<std::pair<Color, std::size_t>> OpeningTag(std::string_view text) {
  constexpr std::string_view kPrefix = "<color=";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view value = text.substr(kPrefix.size(), close - kPrefix.size());
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const std::optional<Color> color = RichText::ParseColor(value);
  if (!color) return std::nullopt;
  return std::pair{*color, close + 1};
}

void Append(std::vector<TextRun>& runs, const std::optional<Color>& color, std::string_view text) {
  if (text.empty()) return;
  // Text of the same colour joins the last run, so "a<color=#FF0000></color>b" gives the single
  // run "ab".
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text += text;
    return;
  }
  runs.push_back(TextRun{std::string(text), color});
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  Color color;
  float* channels[] = {&color.r, &color.g, &color.b, &color.a};
  // Seven characters fill three channels and nine fill four; with three, alpha keeps the default
  // of Color.
  const std::size_t count = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<float> value = HexByte(text.substr(1 + i * 2, 2));
    if (!value) return std::nullopt;
    *channels[i] = *value;
  }
  return color;
}

std::vector<RichTag> RichText::Tags(std::string_view text) {
  constexpr std::string_view kClosing = "</color>";
  std::vector<RichTag> tags;
  // A closing tag counts only while this is above zero. Parse relies on that: it pops its stack
  // without checking for empty.
  int depth = 0;
  std::size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    const std::string_view rest = text.substr(pos);
    if (const auto opening = OpeningTag(rest)) {
      tags.push_back(RichTag{pos, opening->second, opening->first});
      ++depth;
      pos += opening->second;
    } else if (rest.starts_with(kClosing) && depth > 0) {
      tags.push_back(RichTag{pos, kClosing.size(), std::nullopt});
      --depth;
      pos += kClosing.size();
    } else {
      // Only the '<' is skipped, so in "<<color=#FF0000>" the second one is still found as a tag.
      ++pos;
    }
  }
  return tags;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::size_t start = 0;
  const auto current = [&stack] { return stack.empty() ? std::nullopt : std::optional(stack.back()); };
  for (const RichTag& tag : Tags(text)) {
    Append(runs, current(), text.substr(start, tag.begin - start));
    if (tag.color) {
      stack.push_back(*tag.color);
    } else {
      stack.pop_back();
    }
    start = tag.begin + tag.length;
  }
  // A colour that is never closed runs to the end of the text.
  Append(runs, current(), text.substr(start));
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string plain;
  for (const TextRun& run : Parse(text)) plain += run.text;
  return plain;
}

}  // namespace Engine::UI
