/*
 * Gathers the damaged area and the objects waiting for deletion, and hands each over in one go:
 * TakeDamage empties the area, Flush both queues once no BusyScope is open.
 */
#include "engine/ui/node_tree.h"

#include <utility>

#include "engine/ui/draw_context.h"
#include "engine/ui/node.h"

namespace Engine::UI {

NodeTree::NodeTree() = default;
NodeTree::~NodeTree() = default;

void NodeTree::AddDamage(const Render::RectF& region) {
  const Render::RectF stage{0, 0, Render::kStageWidth, Render::kStageHeight};
  // Areas wholly off the stage are dropped. The rest grow one bounding box, which may also cover
  // undamaged space between them.
  const std::optional<Render::RectF> visible = DrawContext::Intersect(region, stage);
  if (!visible) return;
  damage_ = damage_ ? DrawContext::Union(*damage_, *visible) : *visible;
}

std::optional<Render::RectF> NodeTree::TakeDamage() { return std::exchange(damage_, std::nullopt); }

void NodeTree::Bury(std::unique_ptr<Node> node) { graveyard_.push_back(std::move(node)); }

void NodeTree::Defer(std::shared_ptr<void> object) { deferred_.push_back(std::move(object)); }

void NodeTree::Flush() {
  if (busy_ > 0) return;
  // Deleting may bury more (a controller that destroys nodes as it goes): repeat until calm.
  while (!graveyard_.empty() || !deferred_.empty()) {
    // Swapped out first, so destructors that call Bury or Defer append to a fresh vector, not the
    // one being cleared.
    auto deferred = std::exchange(deferred_, {});
    deferred.clear();
    auto graveyard = std::exchange(graveyard_, {});
    graveyard.clear();
  }
}

}  // namespace Engine::UI
