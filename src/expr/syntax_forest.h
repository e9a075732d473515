// The result of a successful compile: the trees in source order together with the
// storage of their nodes. Copies share that storage, and every node pointer handed
// out stays valid as long as one copy is alive.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "expr/iast_node.h"

namespace Tarvexa::Internal::Types {
class NodeArena;
}

namespace Tarvexa::Types {

class SyntaxForest {
 public:
  SyntaxForest(std::shared_ptr<const Internal::Types::NodeArena> arena,
               std::vector<const IASTNode*> trees);

  // Never empty: an expression without content yields one Nop node "*ERROR*".
  const std::vector<const IASTNode*>& Trees() const { return trees_; }
  std::size_t Size() const { return trees_.size(); }
  const IASTNode& operator[](std::size_t index) const { return *trees_[index]; }
  const IASTNode& First() const { return *trees_.front(); }

  auto begin() const { return trees_.begin(); }
  auto end() const { return trees_.end(); }

 private:
  std::shared_ptr<const Internal::Types::NodeArena> arena_;
  std::vector<const IASTNode*> trees_;
};

}  // namespace Tarvexa::Types
