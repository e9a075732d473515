// Storage for all nodes of one compile. Nodes are constructed in place in chunks and
// never move, so the raw child pointers between them stay valid; freeing the arena
// destroys every node in one flat loop, whatever the shape of the trees.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "expr/ast_node.h"

namespace Tarvexa::Internal::Types {

class NodeArena {
 public:
  // User-provided so that make_shared does not zero the inline chunk first.
  NodeArena() {}  // NOLINT(modernize-use-equals-default)
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;
  ~NodeArena();

  ASTNode& Make(Tarvexa::Types::CompilerToken&& token);
  std::size_t Size() const { return size_; }

 private:
  // The inline chunk covers a typical condition without a further allocation; later
  // chunks double so that a huge expression costs O(log n) allocations.
  static constexpr std::size_t kInlineNodes = 16;

  struct alignas(ASTNode) Slot {
    std::byte bytes[sizeof(ASTNode)];
  };

  ASTNode* SlotAt(std::size_t chunk, std::size_t index);

  Slot inline_[kInlineNodes];
  std::vector<std::unique_ptr<Slot[]>> chunks_;  // beyond the inline chunk
  std::size_t chunkCapacity_ = kInlineNodes;     // of the chunk being filled
  std::size_t usedInChunk_ = 0;
  std::size_t size_ = 0;
};

}  // namespace Tarvexa::Internal::Types
