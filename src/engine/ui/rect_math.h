// The rectangle rules of the UI canvas as pure functions. A node's box is placed in its parent's
// box by anchors (fractions of the parent), a size delta added to the anchor box, a pivot (the
// point inside the node that the anchored position puts in place), then scaled and rotated about
// that pivot. Coordinates here have y upwards and the origin at the node's pivot.
#pragma once

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/ui/affine2.h"

namespace Engine::UI {

// A box in a node's own coordinates: lower left corner and size.
struct LocalRect {
  Vector2 min{};
  Vector2 size{};
  Vector2 Max() const { return min + size; }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const LocalRect&, const LocalRect&) = default;
};

// Everything that places one node in its parent.
struct RectPlacement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector2 scale{1.0f, 1.0f};
  Vector3 eulerAngles{};  // degrees
};

class RectMath {
 public:
  // Width and height: the anchor box plus the size delta.
  static Vector2 Size(const RectPlacement& placement, Vector2 parentSize);
  // The size delta that gives the node `size` inside a parent of `parentSize`.
  static Vector2 SizeDeltaFor(const RectPlacement& placement, Vector2 size, Vector2 parentSize);
  // The node's own box for its pivot and size.
  static LocalRect OwnRect(Vector2 pivot, Vector2 size);
  // Where the pivot lands in the parent's coordinates: the anchor box's point at the pivot's
  // fractions (its middle when the pivot is centred or the anchors meet) plus the anchored position.
  static Vector2 PivotInParent(const RectPlacement& placement, const LocalRect& parentRect);
  // Scale, then rotation (about z, then x, then y, projected onto the screen plane).
  static Affine2 RotationScale(Vector3 eulerDegrees, Vector2 scale);
  // Own coordinates to the parent's.
  static Affine2 LocalToParent(const RectPlacement& placement, const LocalRect& parentRect);
  // The lower-left and upper-right edges relative to the anchor box's corners, and back.
  static Vector2 OffsetMin(const RectPlacement& placement);
  static Vector2 OffsetMax(const RectPlacement& placement);
  static void SetOffsets(RectPlacement& placement, Vector2 offsetMin, Vector2 offsetMax);
};

}  // namespace Engine::UI
