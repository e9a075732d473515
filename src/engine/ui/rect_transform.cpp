/*
 * Stores a node's placement and derives its box and stage map from it. The setters mark the node
 * changed only when a value that affects the plane differs. Rect, Size and LocalToStage cache
 * nothing: each call climbs through the parents to the root, which is placed in the stage box, so
 * a result is current but costs more the deeper the node lies.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/node.h"

namespace Engine::UI {

Vector3 RectTransform::LocalPosition() const {
  return {placement_.anchoredPosition.x, placement_.anchoredPosition.y, positionZ_};
}

void RectTransform::LocalPosition(Vector3 value) {
  // The z value is only stored; changing it alone marks nothing, as the placement in the plane
  // does not use it.
  positionZ_ = value.z;
  AnchoredPosition({value.x, value.y});
}

Vector3 RectTransform::LocalScale() const { return {placement_.scale.x, placement_.scale.y, depth_}; }

void RectTransform::LocalScale(Vector3 value) {
  // Stored before the comparison, or a change of z alone would be lost in the early return.
  depth_ = value.z;
  if (placement_.scale == Vector2{value.x, value.y}) return;
  placement_.scale = {value.x, value.y};
  Changed();
}

void RectTransform::LocalEulerAngles(Vector3 value) {
  if (placement_.eulerAngles == value) return;
  placement_.eulerAngles = value;
  Changed();
}

void RectTransform::Pivot(Vector2 value) {
  if (placement_.pivot == value) return;
  placement_.pivot = value;
  Changed();
}

void RectTransform::AnchorMin(Vector2 value) {
  if (placement_.anchorMin == value) return;
  placement_.anchorMin = value;
  Changed();
}

void RectTransform::AnchorMax(Vector2 value) {
  if (placement_.anchorMax == value) return;
  placement_.anchorMax = value;
  Changed();
}

Vector2 RectTransform::Size() const { return Rect().size; }

// Reaches the size through the delta, for the parent's present size, and leaves the anchors alone.
// A node stretched over a parent 400 wide and set to 300 gets a delta of -100, so it becomes 400
// if the parent grows to 500.
void RectTransform::Size(Vector2 value) {
  const Node* parent = node_.Parent();
  const Vector2 parentSize = parent != nullptr ? parent->Transform().Size() : StageBox().size;
  SizeDelta(RectMath::SizeDeltaFor(placement_, value, parentSize));
}

void RectTransform::AnchoredPosition(Vector2 value) {
  if (placement_.anchoredPosition == value) return;
  placement_.anchoredPosition = value;
  Changed();
}

void RectTransform::SizeDelta(Vector2 value) {
  if (placement_.sizeDelta == value) return;
  placement_.sizeDelta = value;
  Changed();
}

// Works on a copy so that position and size change together, with a single notification.
void RectTransform::Offsets(Vector2 offsetMin, Vector2 offsetMax) {
  RectPlacement next = placement_;
  RectMath::SetOffsets(next, offsetMin, offsetMax);
  Placement(next);
}

void RectTransform::Placement(const RectPlacement& value) {
  // Compares every field of RectPlacement. A field added there must be added here too, or a change
  // to it alone would be dropped.
  const bool same = placement_.anchorMin == value.anchorMin && placement_.anchorMax == value.anchorMax &&
                    placement_.pivot == value.pivot && placement_.anchoredPosition == value.anchoredPosition &&
                    placement_.sizeDelta == value.sizeDelta && placement_.scale == value.scale &&
                    placement_.eulerAngles == value.eulerAngles;
  if (same) return;
  placement_ = value;
  Changed();
}

LocalRect RectTransform::Rect() const {
  const Node* parent = node_.Parent();
  const Vector2 parentSize = parent != nullptr ? parent->Transform().Size() : StageBox().size;
  return RectMath::OwnRect(placement_.pivot, RectMath::Size(placement_, parentSize));
}

// Maps apply from right to left: own coordinates to the parent's, and so on up to the root, where
// StageFlip turns y upwards into the stage's y downwards.
Affine2 RectTransform::LocalToStage() const {
  const Node* parent = node_.Parent();
  if (parent == nullptr) return StageFlip() * RectMath::LocalToParent(placement_, StageBox());
  const RectTransform& parentTransform = parent->Transform();
  return parentTransform.LocalToStage() * RectMath::LocalToParent(placement_, parentTransform.Rect());
}

std::array<Vector2, 4> RectTransform::StageCorners() const {
  const Affine2 map = LocalToStage();
  const LocalRect box = Rect();
  const Vector2 max = box.Max();
  // In the node's own terms: upper left, upper right, lower right, lower left. Rotation can put
  // them anywhere on the stage.
  return {map.Apply({box.min.x, max.y}), map.Apply(max), map.Apply({max.x, box.min.y}), map.Apply(box.min)};
}

// Empty when the map has no inverse, for example when this node or an ancestor has a scale of 0.
std::optional<Vector2> RectTransform::StageToLocal(Vector2 stagePoint) const {
  Affine2 inverse;
  if (!LocalToStage().Inverse(inverse)) return std::nullopt;
  return inverse.Apply(stagePoint);
}

void RectTransform::Changed() { node_.MarkChanged(); }

}  // namespace Engine::UI
