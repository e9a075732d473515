/*
 * Scans the text from left to right with two cursors that move in step: a byte offset for reading
 * and a UTF-16 offset for the positions stored in tokens. Next() skips whitespace and picks a
 * reader from the first character; the reader consumes its whole token before returning, so the
 * following call starts right behind it. Words are cut out first and classified afterwards.
 * Parse() rewinds both cursors and repeats Next() until it yields nothing, which discards the
 * progress of earlier Next() calls.
 */
#include "expr/tokenizer.h"

#include <array>

#include "engine/core/utf8.h"
#include "expr/parse_exception.h"

namespace Tarvexa::Internal {

using Tarvexa::Types::CompilerToken;
using Tarvexa::Types::TokenType;

namespace {

constexpr char kMustBeEquals[] = "Must be '=', '~' or '@' after '='.";
constexpr char kMustBeAnd[] = "Must be '&' after '&'.";
constexpr char kMustBeOr[] = "Must be '|' after '|'.";
constexpr char kUnterminated[] = "Unexpected string termination.";

// Characters that end a word. '.' ends a word too unless the word is a number.
constexpr std::array<bool, 128> BuildDelimiters() {
  std::array<bool, 128> table{};
  for (const char c : std::string_view("(){}[],=!&|\"'><+-*/% \t\r\n"))
    table[static_cast<unsigned char>(c)] = true;
  return table;
}

// Has entries for ASCII codes only, so a byte must be tested to be below 0x80 before it is used as
// an index.
constexpr std::array<bool, 128> kDelimiters = BuildDelimiters();

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `word` is folded, so `lower` must already be in lower case: "TRUE" matches "true".
bool EqualsIgnoreCase(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (ToLowerAscii(word[i]) != lower[i]) return false;
  return true;
}

// A bad byte decodes to U+FFFD with length 1, while a U+FFFD really written in the text takes
// three bytes; the length tells the two apart.
bool IsMalformed(const Engine::Utf8::Decoded& decoded) {
  return decoded.codePoint == Engine::Utf8::kReplacement && decoded.length == 1;
}

}  // namespace

std::optional<CompilerToken> Tokenizer::Next(bool errorRecovery) {
  SkipWhitespace();
  if (byte_ >= text_.size()) return std::nullopt;
  const char c = text_[byte_];
  switch (c) {
    case '(': return Operator(TokenType::OpenBracket, 1);
    case ')': return Operator(TokenType::CloseBracket, 1);
    case '{': return Operator(TokenType::ArrayStart, 1);
    case '}': return Operator(TokenType::ArrayEnd, 1);
    case '[': return Operator(TokenType::IndexerStart, 1);
    case ']': return Operator(TokenType::IndexerEnd, 1);
    case ',': return Operator(TokenType::ArrayDelimiter, 1);
    case '.': return Operator(TokenType::PropertyAccess, 1);
    // Signs come out as Plus and Minus whatever stands before them: "-5" gives Minus and then the
    // Long 5. The unary kinds are not produced here.
    case '+': return Operator(TokenType::Plus, 1);
    case '-': return Operator(TokenType::Minus, 1);
    case '*': return Operator(TokenType::Multiply, 1);
    case '/': return Operator(TokenType::Divide, 1);
    case '%': return Operator(TokenType::Modulo, 1);
    case '!': return ReadBang();
    case '=': return ReadEquals(errorRecovery);
    case '&': return ReadPair('&', TokenType::And, kMustBeAnd, errorRecovery);
    case '|': return ReadPair('|', TokenType::Or, kMustBeOr, errorRecovery);
    case '<':
      return ReadAngle('<', TokenType::LessThanEquals, TokenType::ShiftLeft,
                       TokenType::LessThan);
    case '>':
      return ReadAngle('>', TokenType::GreaterThanEquals, TokenType::ShiftRight,
                       TokenType::GreaterThan);
    case '"':
    case '\'': return ReadString(c, errorRecovery);
    // Each ASCII character that would end a word has its own case above, so ReadWord consumes at
    // least one character. A delimiter added to the table without a case here would yield empty
    // words and keep Parse() looping forever.
    default: return ReadWord();
  }
}

std::vector<CompilerToken> Tokenizer::Parse(bool errorRecovery) {
  byte_ = 0;
  unit_ = 0;
  std::vector<CompilerToken> tokens;
  tokens.reserve(16);
  while (auto token = Next(errorRecovery)) tokens.push_back(std::move(*token));
  return tokens;
}

TokenType Tokenizer::DeterminTokenType(std::string_view word) {
  // An empty word must not count as a number; it falls through to Symbol.
  bool numeric = !word.empty();
  bool hasDot = false;
  for (const char c : word) {
    hasDot = hasDot || c == '.';
    numeric = numeric && (IsDigit(c) || c == '.');
  }
  if (numeric) {
    if (hasDot) return TokenType::Double;
    // Equal lengths of digits compare as text the way they compare as numbers.
    if (word.size() < 10 || (word.size() == 10 && word <= "2147483647"))
      return TokenType::Long;
    // "2147483647" is still Long, "2147483648" is ULong, and so are digit words longer than ten
    // characters.
    return TokenType::ULong;
  }
  if (EqualsIgnoreCase(word, "true") || EqualsIgnoreCase(word, "false")) return TokenType::Bool;
  if (EqualsIgnoreCase(word, "null")) return TokenType::Null;
  return TokenType::Symbol;
}

void Tokenizer::SkipWhitespace() {
  while (byte_ < text_.size()) {
    const char c = text_[byte_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++byte_;
    ++unit_;
  }
}

// Returns '\0' past the end, which equals none of the characters the readers look for, so they can
// look several places ahead without checking the length themselves.
char Tokenizer::PeekAscii(std::size_t ahead) const {
  return byte_ + ahead < text_.size() ? text_[byte_ + ahead] : '\0';
}

Tokenizer::MaybeToken Tokenizer::Operator(TokenType type, std::size_t length) {
  const int start = Unit();
  // Operators are ASCII, so bytes and UTF-16 units advance together.
  byte_ += length;
  unit_ += length;
  return MaybeToken(std::in_place, type, start, static_cast<int>(length));
}

// Longer spellings are tried first, because "!=@i" also begins with "!=@", "!=" and "!"; matching
// a shorter one early would leave the rest to be read as separate tokens.
Tokenizer::MaybeToken Tokenizer::ReadBang() {
  if (PeekAscii(1) == '=') {
    if (PeekAscii(2) == '@')
      return PeekAscii(3) == 'i' ? Operator(TokenType::NotContainsI, 4)
                                 : Operator(TokenType::NotContains, 3);
    if (PeekAscii(2) == 'i') return Operator(TokenType::NotEqualsI, 3);
    return Operator(TokenType::NotEquals, 2);
  }
  if (PeekAscii(1) == '~') return Operator(TokenType::NotRegexp, 2);
  return Operator(TokenType::Not, 1);
}

Tokenizer::MaybeToken Tokenizer::ReadEquals(bool errorRecovery) {
  switch (PeekAscii(1)) {
    case '=':
      return PeekAscii(2) == 'i' ? Operator(TokenType::EqualsI, 3)
                                 : Operator(TokenType::Equals, 2);
    case '>': return Operator(TokenType::Lambda, 2);
    case '@':
      return PeekAscii(2) == 'i' ? Operator(TokenType::ContainsI, 3)
                                 : Operator(TokenType::Contains, 2);
    case '~': return Operator(TokenType::Regexp, 2);
    default: return MalformedOperator('=', kMustBeEquals, errorRecovery);
  }
}

Tokenizer::MaybeToken Tokenizer::ReadPair(char c, TokenType type, const char* message,
                                  bool errorRecovery) {
  if (PeekAscii(1) == c) return Operator(type, 2);
  return MalformedOperator(c, message, errorRecovery);
}

Tokenizer::MaybeToken Tokenizer::ReadAngle(char c, TokenType orEqual, TokenType shift,
                                   TokenType single) {
  // Both tests look at the same character and exclude each other, so their order does not matter;
  // anything else leaves a single `<` or `>`.
  if (PeekAscii(1) == '=') return Operator(orEqual, 2);
  if (PeekAscii(1) == c) return Operator(shift, 2);
  return Operator(single, 1);
}

Tokenizer::MaybeToken Tokenizer::MalformedOperator(char c, const char* message,
                                                   bool errorRecovery) {
  // The reported position is that of the missing second character: in "a & b" the '&' is at 2 and
  // the exception carries 3.
  if (!errorRecovery) throw ParseException(message, static_cast<int>(unit_ + 1));
  // Keeping the character as a symbol lets the rest of the expression still compile.
  const int start = Unit();
  // Only the one character is consumed, so whatever follows is read afresh: with recovery "a & b"
  // becomes three symbols.
  ++byte_;
  ++unit_;
  return MaybeToken(std::in_place, TokenType::Symbol, std::string_view(&c, 1), start, 1);
}

// The token's text is the unescaped value, but its position and length cover the source with
// quotes and backslashes: 'it\'s' has a length of 7 and a value of 4 characters. The other kind of
// quote is ordinary text inside the string.
Tokenizer::MaybeToken Tokenizer::ReadString(char quote, bool errorRecovery) {
  const std::size_t start = unit_;
  ++byte_;
  ++unit_;
  std::string value;
  // A quote as the very last character is an empty string, not an unterminated one.
  if (byte_ >= text_.size())
    return MaybeToken(std::in_place, TokenType::String, "", static_cast<int>(start), 1);
  while (true) {
    if (byte_ >= text_.size()) {
      // Points at the last unit of the text: for "ab without its closing quote, unit_ is 3 and the
      // exception carries 2.
      if (!errorRecovery) throw ParseException(kUnterminated, static_cast<int>(unit_ - 1));
      break;
    }
    const char c = text_[byte_];
    if (c == quote) {
      ++byte_;
      ++unit_;
      break;
    }
    if (c == '\\') {
      // \<quote> and \\ stand for the character; a backslash before anything else is
      // dropped and the character read as usual.
      ++byte_;
      ++unit_;
      const char next = PeekAscii(0);
      if (next == quote || next == '\\') {
        value += next;
        ++byte_;
        ++unit_;
      }
      // Goes back to the length check, which a backslash at the very end of the text needs: no
      // character is left to read after it.
      continue;
    }
    AppendCharacter(value);
  }
  return MaybeToken(std::in_place, TokenType::String, value, static_cast<int>(start),
                    static_cast<int>(unit_ - start));
}

void Tokenizer::AppendCharacter(std::string& out) {
  const auto c = static_cast<unsigned char>(text_[byte_]);
  if (c < 0x80) {
    out += static_cast<char>(c);
    ++byte_;
    ++unit_;
    return;
  }
  const Engine::Utf8::Decoded decoded = Engine::Utf8::Decode(text_, byte_);
  // A bad byte is stored as U+FFFD rather than copied, so the value stays valid UTF-8.
  if (IsMalformed(decoded))
    Engine::Utf8::Append(out, Engine::Utf8::kReplacement);
  else
    out.append(text_.substr(byte_, decoded.length));
  byte_ += decoded.length;
  // The cursors can differ here: an emoji of four bytes moves byte_ by 4 but unit_ by 2.
  unit_ += static_cast<std::size_t>(Engine::Utf8::Utf16Units(decoded.codePoint));
}

Tokenizer::MaybeToken Tokenizer::ReadWord() {
  const std::size_t startByte = byte_;
  const std::size_t start = unit_;
  // The first character decides whether dots belong to the word: "3.14" stays one word, while
  // "user.name" splits into symbol, PropertyAccess and symbol.
  const bool number = IsDigit(text_[byte_]);
  bool malformed = false;
  while (byte_ < text_.size()) {
    const auto c = static_cast<unsigned char>(text_[byte_]);
    if (c < 0x80) {
      if (kDelimiters[c] || (c == '.' && !number)) break;
      ++byte_;
      ++unit_;
      continue;
    }
    const Engine::Utf8::Decoded decoded = Engine::Utf8::Decode(text_, byte_);
    malformed = malformed || IsMalformed(decoded);
    byte_ += decoded.length;
    unit_ += static_cast<std::size_t>(Engine::Utf8::Utf16Units(decoded.codePoint));
  }
  const std::string_view raw = text_.substr(startByte, byte_ - startByte);
  // Bytes that replace to U+FFFD are neither digits nor letters of true/false/null, so
  // the raw word has the same type as its repaired text.
  const TokenType type = DeterminTokenType(raw);
  const auto position = static_cast<int>(start);
  const auto length = static_cast<int>(unit_ - start);
  // The text is repaired only when a bad byte was seen; otherwise the slice of the source is used
  // as it is.
  if (malformed)
    return MaybeToken(std::in_place, type, Engine::Utf8::Sanitize(raw), position, length);
  return MaybeToken(std::in_place, type, raw, position, length);
}

}  // namespace Tarvexa::Internal
