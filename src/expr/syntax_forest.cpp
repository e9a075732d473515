/*
 * Moves the arena reference and tree list in, so the forest itself keeps its nodes alive.
 */
#include "expr/syntax_forest.h"

#include <utility>

#include "expr/node_arena.h"

namespace Tarvexa::Types {

SyntaxForest::SyntaxForest(std::shared_ptr<const Internal::Types::NodeArena> arena,
                           std::vector<const IASTNode*> trees)
    : arena_(std::move(arena)), trees_(std::move(trees)) {}

}  // namespace Tarvexa::Types
