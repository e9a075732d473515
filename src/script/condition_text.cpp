#include "script/condition_text.h"

#include "engine/core/unicode_text.h"
#include "engine/core/utf8.h"

namespace ADV::Common::ConditionText {
namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLeftChar(char c) { return IsAlnum(c) || c == ':' || c == '[' || c == ']'; }
bool IsRightChar(char c) { return IsAlnum(c) || c == ':'; }
bool IsOperatorChar(char c) { return c == '>' || c == '<' || c == '=' || c == '!'; }

template <class Pred>
std::size_t SkipWhile(std::string_view text, std::size_t pos, Pred pred) {
  while (pos < text.size() && pred(text[pos])) ++pos;
  return pos;
}

// Unicode white space from `pos`; returns the position after it.
std::size_t SkipSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const auto d = Engine::Utf8::Decode(text, pos);
    if (!Engine::UnicodeText::IsWhiteSpace(d.codePoint)) break;
    pos += d.length;
  }
  return pos;
}

// Name run followed by `open`, digits and (when `close` is not 0) `close`. The classes do not
// overlap, so the greedy reading is the only one that can match: a match can only start at
// the beginning of a name run, and the leftmost such run that qualifies is the result.
std::optional<NameAndNumber> FindNameNumber(std::string_view text, char open, char close) {
  for (std::size_t p = 0; p < text.size();) {
    if (!IsAlnum(text[p])) {
      ++p;
      continue;
    }
    const std::size_t q = SkipWhile(text, p, IsAlnum);
    if (q < text.size() && text[q] == open) {
      const std::size_t r = SkipWhile(text, q + 1, IsDigit);
      if (r > q + 1 && (close == 0 || (r < text.size() && text[r] == close)))
        return NameAndNumber{text.substr(p, q - p), text.substr(q + 1, r - q - 1)};
    }
    p = q;
  }
  return std::nullopt;
}

}  // namespace

std::optional<NameAndNumber> FindIndexed(std::string_view text) { return FindNameNumber(text, '[', ']'); }
std::optional<NameAndNumber> FindColon(std::string_view text) { return FindNameNumber(text, ':', 0); }

bool HasDigit(std::string_view text) {
  for (const char c : text)
    if (IsDigit(c)) return true;
  return false;
}

std::optional<Comparison> FindIfComparison(std::string_view text) {
  for (std::size_t p = text.find("if"); p != std::string_view::npos; p = text.find("if", p + 1)) {
    const std::size_t a = SkipSpace(text, p + 2);
    if (a == p + 2) continue;
    const std::size_t b = SkipWhile(text, a, IsLeftChar);
    if (b == a) continue;
    const std::size_t c = SkipSpace(text, b);
    const std::size_t d = SkipWhile(text, c, IsOperatorChar);
    if (d == c) continue;
    const std::size_t e = SkipSpace(text, d);
    const std::size_t f = SkipWhile(text, e, IsRightChar);
    if (f == e) continue;
    return Comparison{text.substr(a, b - a), text.substr(c, d - c), text.substr(e, f - e)};
  }
  return std::nullopt;
}

}  // namespace ADV::Common::ConditionText
