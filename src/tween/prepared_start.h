// What ApplyTo derives from a tween's start state alone: the anchor offset and the start
// position in depth-neutral, centre-relative units. A running To computes it once rather than
// every frame; the per-frame arithmetic is then the same as ApplyTo's, to the bit.
#pragma once

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "tween/transition.h"

namespace ADV::Stage {

class PreparedStart {
 public:
  PreparedStart(const Transition::Control& original, Engine::Vector2 anchor);

  const Transition::Control& Original() const { return original_; }
  Engine::Vector3 Scale(const Transition::Control& to, float ease) const;
  Engine::Vector3 Position(const Transition::Control& to, float ease) const;
  Engine::Vector3 Rotation(const Transition::Control& to, float ease) const;
  float Alpha(const Transition::Control& to, float ease) const;
  // Scale, position, rotation and alpha, in that order.
  void ApplyTo(Transition::ITransitionController& target, const Transition::Control& to, float ease) const;

 private:
  Transition::Control original_;
  Engine::Vector2 anchorOffset_;
  Engine::Vector2 centred_;
};

}  // namespace ADV::Stage
