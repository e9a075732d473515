// The stage's frame of reference: a 1280 x 720 area, positions kept relative to each object's
// anchor point (the middle of its anchor box) with y upwards, and depth in thousandths kept in the
// third component of the local scale, whose first two components are the depth's scale.
#pragma once

#include <cstdint>

#include "engine/core/i_stage_transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace ADV::Stage {

class StageCoordinates {
 public:
  static constexpr float kWidth = 1280.0f;
  static constexpr float kHeight = 720.0f;

  // The mid-point of the anchor box, in 0..1 of the parent; (0.5, 0.5) is the stage centre.
  static Engine::Vector2 GetAnchor(const Engine::IStageTransform& transform);
  // What to subtract from an anchor-relative position to make it centre-relative.
  static Engine::Vector2 AnchorOffset(Engine::Vector2 anchor);
  // The local scale of an object at depth z: (s, s, z).
  static Engine::Vector3 ScaleForDepth(std::int32_t z);
  // The depth stored in a local scale: its third component truncated; values beyond the int range
  // saturate and a non-number reads as 0.
  static std::int32_t DepthOf(Engine::Vector3 localScale);
  // z + change without overflow: saturates at the int range.
  static std::int32_t AddDepth(std::int32_t z, double change);
};

}  // namespace ADV::Stage
