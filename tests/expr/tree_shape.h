// Test helpers: a compact, readable form of an expression tree ("And(a, Equals(b, 1))")
// and a node count, both iterative so that they work on trees of any depth.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "expr/filter_compiler.h"
#include "expr/iast_node.h"
#include "expr/token_type_extensions.h"

namespace TarvexaTest {

using Tarvexa::Types::IASTNode;
using Tarvexa::Types::TokenType;

// Leaves print their text (strings in double quotes, Nop as "Nop", other valueless
// leaves by type name); inner nodes print Type(left, right), unary ones Type(operand).
// An absent child prints as "_".
inline std::string Shape(const IASTNode* root) {
  std::string out;
  // Work items: a node to print, or a literal piece of text.
  std::vector<std::pair<const IASTNode*, const char*>> stack{{root, nullptr}};
  while (!stack.empty()) {
    auto [node, text] = stack.back();
    stack.pop_back();
    if (text != nullptr) {
      out += text;
      continue;
    }
    if (node == nullptr) {
      out += '_';
      continue;
    }
    const auto& token = node->Token();
    if (node->Left() == nullptr && node->Right() == nullptr) {
      if (token.Type() == TokenType::String)
        out += "\"" + std::string(token.ValueText()) + "\"";
      else if (token.IsSymbol() || (token.Type() == TokenType::Nop && token.Value()))
        out += token.ValueText();
      else
        out += Tarvexa::Types::TokenTypeName(token.Type());
      continue;
    }
    out += Tarvexa::Types::TokenTypeName(token.Type());
    out += '(';
    stack.push_back({nullptr, ")"});
    if (!(token.IsUnaryOperator() && node->Right() == nullptr)) {
      stack.push_back({node->Right(), nullptr});
      stack.push_back({nullptr, ", "});
    }
    stack.push_back({node->Left(), nullptr});
  }
  return out;
}

// All trees of a compile joined by " ; ", or "FAILED" for a failed compile.
inline std::string Shapes(const std::optional<Tarvexa::Types::SyntaxForest>& forest) {
  if (!forest) return "FAILED";
  std::string out;
  for (const IASTNode* tree : *forest) {
    if (!out.empty()) out += " ; ";
    out += Shape(tree);
  }
  return out;
}

struct TreeStats {
  std::size_t nodes = 0;
  std::size_t depth = 0;
  // Length the text form must have: "< Type: value >" around each node is the type's
  // name, the value and six more characters.
  std::size_t textLength = 0;
};

inline TreeStats Measure(const IASTNode* root) {
  TreeStats stats;
  std::vector<std::pair<const IASTNode*, std::size_t>> stack{{root, 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (node == nullptr) continue;
    ++stats.nodes;
    stats.textLength += Tarvexa::Types::TokenTypeName(node->Token().Type()).size() +
                        node->Token().ValueText().size() + 6;
    if (depth > stats.depth) stats.depth = depth;
    stack.push_back({node->Left(), depth + 1});
    stack.push_back({node->Right(), depth + 1});
  }
  return stats;
}

}  // namespace TarvexaTest
