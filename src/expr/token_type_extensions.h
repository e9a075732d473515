// Classification of token types (operator, unary, boolean-valued, symbol, constant),
// shared by the tokens, the tree builder and the callers that evaluate trees.
#pragma once

#include "expr/token_type.h"

namespace Tarvexa::Internal::Extensions {

// Has an entry in the operator priority table.
bool IsOperator(Tarvexa::Types::TokenType type);
// An operator whose result is a truth value or a structure rather than a number:
// comparisons, text operators, &&, ||, !, => and ','.
bool IsBooleanOperator(Tarvexa::Types::TokenType type);
bool IsUnaryOperator(Tarvexa::Types::TokenType type);
bool IsBinaryOperator(Tarvexa::Types::TokenType type);
// Symbols and every kind of constant.
bool IsSymbol(Tarvexa::Types::TokenType type);
bool IsConstant(Tarvexa::Types::TokenType type);

}  // namespace Tarvexa::Internal::Extensions
