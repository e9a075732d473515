// Splits a filter expression into tokens, one per call to Next(). Positions count UTF-16
// code units so that they match the columns script tools show; malformed UTF-8 reads
// as U+FFFD. With error recovery a malformed operator becomes a one-character Symbol
// and an unterminated string ends at the end of the text; without it they throw.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/compiler_token.h"

namespace Tarvexa::Internal {

class Tokenizer {
 public:
  // The text is not copied; it must outlive the tokenizer.
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // The next token, or nothing at the end of the text. Throws ParseException on
  // malformed input unless errorRecovery is set.
  std::optional<Tarvexa::Types::CompilerToken> Next(bool errorRecovery);
  // All tokens of the text from its beginning.
  std::vector<Tarvexa::Types::CompilerToken> Parse(bool errorRecovery);

  // Kind of a word: Double, Long or ULong for digits (with a '.' for Double), Bool for
  // true/false and Null for null in any case, Symbol otherwise.
  static Tarvexa::Types::TokenType DeterminTokenType(std::string_view word);

 private:
  using Token = Tarvexa::Types::CompilerToken;
  using TokenType = Tarvexa::Types::TokenType;
  // The readers return the optional itself so that the token is built in its final place.
  using MaybeToken = std::optional<Token>;

  void SkipWhitespace();
  char PeekAscii(std::size_t ahead) const;
  MaybeToken Operator(TokenType type, std::size_t length);
  MaybeToken ReadBang();
  MaybeToken ReadEquals(bool errorRecovery);
  MaybeToken ReadPair(char c, TokenType type, const char* message, bool errorRecovery);
  MaybeToken ReadAngle(char c, TokenType orEqual, TokenType shift, TokenType single);
  MaybeToken ReadString(char quote, bool errorRecovery);
  MaybeToken ReadWord();
  MaybeToken MalformedOperator(char c, const char* message, bool errorRecovery);
  void AppendCharacter(std::string& out);
  int Unit() const { return static_cast<int>(unit_); }

  std::string_view text_;
  std::size_t byte_ = 0;  // next byte to read
  std::size_t unit_ = 0;  // UTF-16 index of byte_
};

}  // namespace Tarvexa::Internal
