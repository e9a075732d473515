// The builder's tree node: an IASTNode whose token and children can still be set while
// the tree is being put together. Nodes are owned by a NodeArena, never by each other,
// so a tree of any depth is destroyed without recursion.
#pragma once

#include <string>
#include <utility>

#include "expr/iast_node.h"

namespace Tarvexa::Internal::Types {

class ASTNode final : public Tarvexa::Types::IASTNode {
 public:
  ASTNode() = default;
  explicit ASTNode(Tarvexa::Types::CompilerToken&& token) : token_(std::move(token)) {}

  const Tarvexa::Types::CompilerToken& Token() const override { return token_; }
  const IASTNode* Left() const override { return left_; }
  const IASTNode* Right() const override { return right_; }
  std::string ToString() const override;

  void SetToken(Tarvexa::Types::CompilerToken token) { token_ = std::move(token); }
  void SetLeft(const IASTNode* left) { left_ = left; }
  void SetRight(const IASTNode* right) { right_ = right; }

  // Text form of any IASTNode tree, built with an explicit stack.
  static std::string Format(const IASTNode& root);

 private:
  Tarvexa::Types::CompilerToken token_;
  const IASTNode* left_ = nullptr;
  const IASTNode* right_ = nullptr;
};

}  // namespace Tarvexa::Internal::Types
