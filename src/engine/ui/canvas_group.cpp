/*
 * Stores the group settings of a node and combines them for any node by walking from it up to the
 * root. The three static queries share ForEachGroup and differ in their visitor: alpha is
 * multiplied along the whole chain, while the two flags stop at the first group that says no.
 * Setters whose effect is visible mark the node changed, and only when the value differs.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/ui/node.h"

namespace Engine::UI {

namespace {

// Calls `visit` for each enabled group from `node` upwards until one ignores its parents.
template <class Visit>
void ForEachGroup(const Node& node, Visit visit) {
  for (const Node* current = &node; current != nullptr; current = current->Parent()) {
    const CanvasGroup* group = current->GetComponent<CanvasGroup>();
    // A disabled group is passed over entirely, so its IgnoreParentGroups does not end the walk
    // either.
    if (group == nullptr || !group->Enabled()) continue;
    // The group is visited before its flag is tested, so one that ignores its parents still counts
    // itself.
    if (!visit(*group) || group->IgnoreParentGroups()) return;
  }
}

}  // namespace

void CanvasGroup::Alpha(float value) {
  // Clamped before the comparison, so setting 1.5 on a group already at 1 changes nothing.
  value = std::clamp(value, 0.0f, 1.0f);
  if (alpha_ == value) return;
  alpha_ = value;
  MarkChanged();
}

void CanvasGroup::Interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  // Controls below show their disabled look.
  MarkChanged();
}

void CanvasGroup::IgnoreParentGroups(bool value) {
  if (ignoreParentGroups_ == value) return;
  ignoreParentGroups_ = value;
  MarkChanged();
}

float CanvasGroup::AlphaAt(const Node& node) {
  float alpha = 1.0f;
  ForEachGroup(node, [&alpha](const CanvasGroup& group) {
    // Groups of 0.5 and 0.4 on the way up give 0.2.
    alpha *= group.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const Node& node) {
  bool interactable = true;
  ForEachGroup(node, [&interactable](const CanvasGroup& group) {
    interactable = group.Interactable();
    return interactable;
  });
  return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
  bool blocks = true;
  ForEachGroup(node, [&blocks](const CanvasGroup& group) {
    blocks = group.BlocksRaycasts();
    return blocks;
  });
  return blocks;
}

}  // namespace Engine::UI
