#include "expr/ast_node.h"

#include <vector>

namespace Tarvexa::Internal::Types {

std::string ASTNode::ToString() const { return Format(*this); }

std::string ASTNode::Format(const IASTNode& root) {
  // Each node is visited three times: before its left child ("<"), between the children
  // (" token ") and after its right child (">"). Expressions such as a 10 MB chain of
  // `a&&a&&...` nest millions deep, far beyond what recursion could survive.
  enum class Stage { Open, Middle, Close };
  struct Frame {
    const IASTNode* node;
    Stage stage;
  };
  std::string out;
  std::vector<Frame> stack;
  stack.push_back({&root, Stage::Open});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const IASTNode* node = frame.node;
    switch (frame.stage) {
      case Stage::Open:
        out += '<';
        frame.stage = Stage::Middle;
        if (node->Left() != nullptr) stack.push_back({node->Left(), Stage::Open});
        break;
      case Stage::Middle:
        out += ' ';
        node->Token().AppendTo(out);
        out += ' ';
        frame.stage = Stage::Close;
        if (node->Right() != nullptr) stack.push_back({node->Right(), Stage::Open});
        break;
      case Stage::Close:
        out += '>';
        stack.pop_back();
        break;
    }
  }
  return out;
}

}  // namespace Tarvexa::Internal::Types
