// One token of a filter expression: its kind, its text (symbols and constants only)
// and where it stands in the source. Positions and lengths count UTF-16 code units,
// the unit in which script tools report columns; the text itself is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "expr/token_type.h"

namespace Tarvexa::Types {

class CompilerToken {
 public:
  CompilerToken() = default;
  // A token without text (operators, brackets).
  CompilerToken(TokenType type, int position, int length)
      : type_(type), position_(position), length_(length) {}
  // A token with text; the text is copied once, straight into the token.
  CompilerToken(TokenType type, std::string_view value, int position, int length)
      : type_(type), value_(std::in_place, value), position_(position), length_(length) {}

  TokenType Type() const { return type_; }
  // The text of a symbol or constant; absent for operators and brackets.
  const std::optional<std::string>& Value() const { return value_; }
  // The text, or empty when there is none.
  std::string_view ValueText() const { return value_ ? std::string_view(*value_) : ""; }
  // Index of the token's first character in the expression (UTF-16 units).
  int Position() const { return position_; }
  // Characters the token consumed (UTF-16 units).
  int Length() const { return length_; }

  bool IsOperator() const;
  bool IsBooleanOperator() const;
  bool IsUnaryOperator() const;
  bool IsSymbol() const;
  bool IsConstant() const;

  // "Type: value", e.g. "Symbol: lflg" or "Equals: ".
  std::string ToString() const;
  void AppendTo(std::string& out) const;

 private:
  TokenType type_ = TokenType::Nop;
  std::optional<std::string> value_;
  int position_ = 0;
  int length_ = 0;
};

}  // namespace Tarvexa::Types
