/*
 * Keeps a component's own enabled switch and asks its node for everything else: activity, liveness
 * and change marks.
 */
#include "engine/ui/component.h"

#include "engine/ui/node.h"

namespace Engine::UI {

void Component::Enabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the two calls, so OnEnabledChanged already sees the new state.
  enabled_ = value;
  MarkChanged();
  OnEnabledChanged();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_.ActiveInHierarchy(); }

LivenessToken Component::AliveToken() const { return node_.AliveToken(); }

void Component::MarkChanged() const { node_.MarkChanged(); }

}  // namespace Engine::UI
