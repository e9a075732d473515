/*
 * Places nodes one after another in the inline chunk and then in heap chunks, and destroys them by
 * walking the same layout, which it works out from the node count alone.
 */
#include "expr/node_arena.h"

#include <utility>

namespace Tarvexa::Internal::Types {

NodeArena::~NodeArena() {
  // Chunk c holds kInlineNodes << c slots; all but the last are full.
  std::size_t left = size_;
  // With 20 nodes, chunk 0 accounts for 16 and chunk 1, which has room for 32, for the last 4.
  for (std::size_t chunk = 0; left > 0; ++chunk) {
    const std::size_t count = std::min(left, kInlineNodes << chunk);
    for (std::size_t i = 0; i < count; ++i) SlotAt(chunk, i)->~ASTNode();
    left -= count;
  }
}

ASTNode* NodeArena::SlotAt(std::size_t chunk, std::size_t index) {
  Slot* slots = chunk == 0 ? inline_ : chunks_[chunk - 1].get();
  return std::launder(reinterpret_cast<ASTNode*>(slots[index].bytes));
}

ASTNode& NodeArena::Make(Tarvexa::Types::CompilerToken&& token) {
  if (usedInChunk_ == chunkCapacity_) {
    // Doubling comes before the allocation, so the first heap chunk holds 32 slots, as the
    // destructor's shift expects.
    chunkCapacity_ *= 2;
    chunks_.push_back(std::make_unique<Slot[]>(chunkCapacity_));
    usedInChunk_ = 0;
  }
  Slot* slots = chunks_.empty() ? inline_ : chunks_.back().get();
  ASTNode* node = new (slots[usedInChunk_].bytes) ASTNode(std::move(token));
  ++usedInChunk_;
  ++size_;
  return *node;
}

}  // namespace Tarvexa::Internal::Types
