// A group setting for a whole subtree: an alpha multiplied into everything drawn below, whether
// the controls below respond, and whether pointer events can hit anything below at all. A group
// that ignores its parent groups starts the chain afresh.
#pragma once

#include "engine/ui/component.h"

namespace Engine::UI {

class CanvasGroup final : public Component {
 public:
  explicit CanvasGroup(Node& node) : Component(node) {}

  float Alpha() const { return alpha_; }
  void Alpha(float value);
  bool Interactable() const { return interactable_; }
  void Interactable(bool value);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void BlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void IgnoreParentGroups(bool value);

  // The enabled groups on `node` and above it, combined.
  static float AlphaAt(const Node& node);
  static bool InteractableAt(const Node& node);
  static bool BlocksRaycastsAt(const Node& node);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
