// Read-only view of one node of an expression tree. Operators have their operands as
// children (a unary operator uses Left only); symbols and constants are leaves. Child
// pointers are non-owning: the nodes of one compile live in the SyntaxForest's arena.
#pragma once

#include <string>

#include "expr/compiler_token.h"

namespace Tarvexa::Types {

class IASTNode {
 public:
  virtual ~IASTNode() = default;

  virtual const CompilerToken& Token() const = 0;
  // Null when the child is absent.
  virtual const IASTNode* Left() const = 0;
  virtual const IASTNode* Right() const = 0;

  // "<left token right>", each child in the same form and empty when absent. Works on
  // trees of any depth without recursion.
  virtual std::string ToString() const = 0;
  std::string Dump() const { return ToString(); }
};

}  // namespace Tarvexa::Types
