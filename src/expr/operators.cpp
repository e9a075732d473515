/*
 * Answers priority and associativity queries from one table, filled at compile time and indexed by
 * the numeric value of the token type. A type that no row names keeps the defaults, and so does a
 * value beyond the table.
 */
#include "expr/operators.h"

#include <array>

namespace Tarvexa::Internal::Types {
namespace {

using Tarvexa::Types::kTokenTypeCount;
using Tarvexa::Types::TokenType;

struct OperatorInfo {
  // The default is -1, numerically below every real priority, so code that compares priorities has
  // to rule out non-operators first or they would seem to bind tightest.
  int priority = Operators::kNoPriority;
  Associativity associativity = Associativity::LeftToRight;
};

using Table = std::array<OperatorInfo, kTokenTypeCount>;

// Gives every listed type the same level. A type listed in two calls would silently keep the later
// entry.
constexpr void Set(Table& table, int priority, Associativity associativity,
                   std::initializer_list<TokenType> types) {
  for (const TokenType type : types)
    table[static_cast<std::size_t>(type)] = {priority, associativity};
}

constexpr Table BuildTable() {
  constexpr auto kLeft = Associativity::LeftToRight;
  constexpr auto kRight = Associativity::RightToLeft;
  Table table{};
  Set(table, 10, kLeft, {TokenType::PropertyAccess, TokenType::InvokeMethod});
  Set(table, 20, kRight, {TokenType::Not, TokenType::UnaryPlus, TokenType::UnaryMinus});
  Set(table, 21, kLeft, {TokenType::Multiply, TokenType::Divide, TokenType::Modulo});
  Set(table, 22, kLeft, {TokenType::Plus, TokenType::Minus});
  // Shifts bind looser than addition: with 23 against 22, `a << b + c` means a << (b + c).
  Set(table, 23, kLeft, {TokenType::ShiftLeft, TokenType::ShiftRight});
  Set(table, 30, kLeft,
      {TokenType::LessThan, TokenType::GreaterThan, TokenType::LessThanEquals,
       TokenType::GreaterThanEquals});
  Set(table, 40, kLeft,
      {TokenType::Equals, TokenType::EqualsI, TokenType::NotEquals, TokenType::NotEqualsI,
       TokenType::Regexp, TokenType::NotRegexp, TokenType::Contains, TokenType::ContainsI,
       TokenType::NotContains, TokenType::NotContainsI});
  // && and || share one level on purpose: `a || b && c` is (a || b) && c.
  Set(table, 50, kLeft, {TokenType::And, TokenType::Or});
  Set(table, 60, kRight, {TokenType::Lambda});
  Set(table, 70, kLeft, {TokenType::ArrayDelimiter});
  return table;
}

constexpr Table kTable = BuildTable();

const OperatorInfo& Lookup(TokenType type) {
  static constexpr OperatorInfo kNone{};
  const auto index = static_cast<std::size_t>(type);
  // The bounds check keeps an out-of-range enum value from reading past the table; it is then
  // reported as a non-operator.
  return index < kTable.size() ? kTable[index] : kNone;
}

}  // namespace

int Operators::Priority(TokenType type) { return Lookup(type).priority; }

Associativity Operators::AssociativityOf(TokenType type) { return Lookup(type).associativity; }

}  // namespace Tarvexa::Internal::Types
