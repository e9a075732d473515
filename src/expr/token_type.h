// Token kinds of the filter-expression language. The numeric values are part of the
// language's contract (callers store and compare them), so they never change; operators
// come first, then brackets and tree-only kinds, then symbols and constants.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tarvexa::Types {

enum class TokenType : std::uint8_t {
  UnaryPlus = 0,
  UnaryMinus = 1,
  Plus = 2,
  Minus = 3,
  Multiply = 4,
  Divide = 5,
  Modulo = 6,
  ShiftLeft = 7,
  ShiftRight = 8,
  Equals = 9,
  EqualsI = 10,
  NotEquals = 11,
  NotEqualsI = 12,
  Regexp = 13,
  NotRegexp = 14,
  Contains = 15,
  ContainsI = 16,
  NotContains = 17,
  NotContainsI = 18,
  And = 19,
  Or = 20,
  Not = 21,
  LessThan = 22,
  GreaterThan = 23,
  LessThanEquals = 24,
  GreaterThanEquals = 25,
  OpenBracket = 26,
  CloseBracket = 27,
  ArrayStart = 28,
  ArrayEnd = 29,
  ArrayDelimiter = 30,
  ArrayNode = 31,
  IndexerStart = 32,
  IndexerEnd = 33,
  IndexerNode = 34,
  Lambda = 35,
  LambdaParameter = 36,
  PropertyAccess = 37,
  InvokeMethod = 38,
  Symbol = 39,
  String = 40,
  Double = 41,
  Long = 42,
  ULong = 43,
  Bool = 44,
  Null = 45,
  Nop = 46,
  Error = 47,
};

inline constexpr int kTokenTypeCount = 48;

// The enumerator's name as written above ("GreaterThanEquals"); "?" for a value outside it.
std::string_view TokenTypeName(TokenType type);

}  // namespace Tarvexa::Types
