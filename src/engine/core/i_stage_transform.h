// The placement of one stage object as the UI canvas keeps it: a position relative to the anchor
// point inside the parent, a local scale, Euler angles, and the rectangle (pivot, anchor box,
// size). Game logic works on this interface; the canvas and the plain StageTransform implement it.
#pragma once

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace Engine {

class IStageTransform {
 public:
  virtual ~IStageTransform() = default;

  // Units relative to the anchor point, x to the right and y upwards.
  virtual Vector3 LocalPosition() const = 0;
  virtual void LocalPosition(Vector3 value) = 0;
  virtual Vector3 LocalScale() const = 0;
  virtual void LocalScale(Vector3 value) = 0;
  // Degrees.
  virtual Vector3 LocalEulerAngles() const = 0;
  virtual void LocalEulerAngles(Vector3 value) = 0;

  // In 0..1 of the object's own rectangle.
  virtual Vector2 Pivot() const = 0;
  virtual void Pivot(Vector2 value) = 0;
  // In 0..1 of the parent's rectangle.
  virtual Vector2 AnchorMin() const = 0;
  virtual void AnchorMin(Vector2 value) = 0;
  virtual Vector2 AnchorMax() const = 0;
  virtual void AnchorMax(Vector2 value) = 0;
  // Width and height in units.
  virtual Vector2 Size() const = 0;
  virtual void Size(Vector2 value) = 0;
};

}  // namespace Engine
