/*
 * Classifies token kinds by combining the operator priority table with ranges of the enum's
 * numeric values, so the order of the enumerators decides the answers.
 */
#include "expr/token_type_extensions.h"

#include "expr/operators.h"

namespace Tarvexa::Internal::Extensions {

using Tarvexa::Types::TokenType;

namespace {

constexpr int Value(TokenType type) { return static_cast<int>(type); }

}  // namespace

bool IsOperator(TokenType type) { return Types::Operators::HasPriority(type); }

bool IsBooleanOperator(TokenType type) {
  // Comparisons, text and logical operators are numbered after ShiftRight (8): Equals (9) passes,
  // Modulo (6) does not. Member access and calls also lie above 8, so they are excluded by name.
  return IsOperator(type) && Value(type) > Value(TokenType::ShiftRight) &&
         type != TokenType::PropertyAccess && type != TokenType::InvokeMethod;
}

bool IsUnaryOperator(TokenType type) {
  return type == TokenType::UnaryPlus || type == TokenType::UnaryMinus ||
         type == TokenType::Not;
}

bool IsBinaryOperator(TokenType type) { return IsOperator(type) && !IsUnaryOperator(type); }

bool IsSymbol(TokenType type) {
  return Value(type) >= Value(TokenType::Symbol) && Value(type) <= Value(TokenType::Null);
}

bool IsConstant(TokenType type) {
  return Value(type) >= Value(TokenType::String) && Value(type) <= Value(TokenType::Null);
}

}  // namespace Tarvexa::Internal::Extensions
