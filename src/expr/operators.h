// The operator tables the tree builder consults: a priority per operator (a smaller
// number binds tighter) and its associativity. The tables are compile-time constants,
// so they are ready before first use and safe to read from any thread.
#pragma once

#include "expr/associativity.h"
#include "expr/token_type.h"

namespace Tarvexa::Internal::Types {

class Operators {
 public:
  // Marks a token type that is not an operator.
  static constexpr int kNoPriority = -1;

  // The priority number of an operator, kNoPriority for any other token type.
  static int Priority(Tarvexa::Types::TokenType type);
  static bool HasPriority(Tarvexa::Types::TokenType type) {
    return Priority(type) != kNoPriority;
  }
  // Only meaningful for operators; other types report LeftToRight.
  static Associativity AssociativityOf(Tarvexa::Types::TokenType type);
};

}  // namespace Tarvexa::Internal::Types
