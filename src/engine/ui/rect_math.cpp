/*
 * Resolves a placement against its parent's box, without state of its own. Size and PivotInParent
 * give the extent and the pivot's position, and LocalToParent joins the latter with RotationScale
 * into one map. The offset functions express the same position and size as edge distances.
 */
#include "engine/ui/rect_math.h"

#include <cmath>
#include <numbers>

namespace Engine::UI {

namespace {

Vector2 Multiply(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

// Anchors 0 to 1 in a parent 400 wide with a delta of -20 give 380. Where the anchors meet, the
// delta is the size itself.
Vector2 RectMath::Size(const RectPlacement& placement, Vector2 parentSize) {
  const Vector2 anchorBox = Multiply(placement.anchorMax - placement.anchorMin, parentSize);
  return anchorBox + placement.sizeDelta;
}

Vector2 RectMath::SizeDeltaFor(const RectPlacement& placement, Vector2 size, Vector2 parentSize) {
  return size - Multiply(placement.anchorMax - placement.anchorMin, parentSize);
}

// The origin is the pivot: pivot (0.5, 0) and size 100 x 40 put the lower left corner at (-50, 0).
LocalRect RectMath::OwnRect(Vector2 pivot, Vector2 size) {
  return {Vector2{-pivot.x * size.x, -pivot.y * size.y}, size};
}

Vector2 RectMath::PivotInParent(const RectPlacement& placement, const LocalRect& parentRect) {
  const Vector2 anchorMin = parentRect.min + Multiply(placement.anchorMin, parentRect.size);
  const Vector2 anchorMax = parentRect.min + Multiply(placement.anchorMax, parentRect.size);
  // Anchors 0 to 1 across a parent from -200 to 200, with pivot 0.25 and position 10, give -100 +
  // 10 = -90.
  return Lerp(anchorMin, anchorMax, placement.pivot) + placement.anchoredPosition;
}

Affine2 RectMath::RotationScale(Vector3 eulerDegrees, Vector2 scale) {
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  const float cx = std::cos(eulerDegrees.x * kRadians), sx = std::sin(eulerDegrees.x * kRadians);
  const float cy = std::cos(eulerDegrees.y * kRadians), sy = std::sin(eulerDegrees.y * kRadians);
  const float cz = std::cos(eulerDegrees.z * kRadians), sz = std::sin(eulerDegrees.z * kRadians);
  // The upper-left 2 x 2 block of Ry * Rx * Rz: looking along z, that is what the plane shows.
  const float m00 = cy * cz + sy * sx * sz;
  const float m01 = -cy * sz + sy * sx * cz;
  const float m10 = cx * sz;
  const float m11 = cx * cz;
  // Given column by column. Multiplying a whole column by its axis's scale makes the scale act
  // before the rotation.
  return {m00 * scale.x, m10 * scale.x, m01 * scale.y, m11 * scale.y, 0.0f, 0.0f};
}

Affine2 RectMath::LocalToParent(const RectPlacement& placement, const LocalRect& parentRect) {
  Affine2 map = RotationScale(placement.eulerAngles, placement.scale);
  const Vector2 pivot = PivotInParent(placement, parentRect);
  // The node's origin is its pivot, so the translation is simply where the pivot lands.
  map.tx = pivot.x;
  map.ty = pivot.y;
  return map;
}

Vector2 RectMath::OffsetMin(const RectPlacement& placement) {
  return placement.anchoredPosition - Multiply(placement.sizeDelta, placement.pivot);
}

Vector2 RectMath::OffsetMax(const RectPlacement& placement) {
  const Vector2 rest{1.0f - placement.pivot.x, 1.0f - placement.pivot.y};
  return placement.anchoredPosition + Multiply(placement.sizeDelta, rest);
}

// Undoes OffsetMin and OffsetMax: with pivot 0.5, edges -40 and 60 give size 100 and position 10.
// The size comes first because the position is computed from it.
void RectMath::SetOffsets(RectPlacement& placement, Vector2 offsetMin, Vector2 offsetMax) {
  placement.sizeDelta = offsetMax - offsetMin;
  placement.anchoredPosition = offsetMin + Multiply(placement.sizeDelta, placement.pivot);
}

}  // namespace Engine::UI
