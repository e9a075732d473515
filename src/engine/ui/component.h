// The base of everything that sits on a canvas node: graphics, groups, controls, scroll views,
// animators. A component lives exactly as long as its node. The canvas calls Update once per
// frame on the components of active nodes, and routes pointer events to those that handle them.
#pragma once

#include "engine/core/liveness.h"
#include "engine/ui/pointer_event.h"

namespace Engine::UI {

class Node;

class Component {
 public:
  explicit Component(Node& node) : node_(node) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& GetNode() const { return node_; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool value);
  // Enabled, and its node active with every ancestor.
  bool IsActiveAndEnabled() const;
  LivenessToken AliveToken() const;

  // Per-frame work (scroll inertia, animation), with the game time step.
  virtual void Update(double /*deltaTime*/) {}
  virtual bool HandlesPointer(PointerEventType /*type*/) const { return false; }
  virtual void OnPointer(PointerEventType /*type*/, const PointerEventData& /*event*/) {}
  // A drag handler that wants every movement from the press on (a slider's knob) says no.
  virtual bool UsesDragThreshold() const { return true; }

 protected:
  // Something this component draws, or its box, may look different now.
  void MarkChanged() const;
  virtual void OnEnabledChanged() {}

 private:
  Node& node_;
  bool enabled_ = true;
};

}  // namespace Engine::UI
