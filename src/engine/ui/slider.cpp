/*
 * Converts between a value in a range, a pointer position and the anchors of the fill and handle.
 * A press or drag becomes a fraction of the track, then a value that passes through Set, which
 * clamps it, moves the visuals and tells listeners. Changes to the range, direction or rects
 * refresh the visuals themselves, since they can move the picture while the value stays the same.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/node.h"

namespace Engine::UI {

namespace {

// The reference overload lets one piece of code write x or y for both orientations.
float& AxisValue(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisValue(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

CheckedPtr<Node> Track(Node* node) { return node != nullptr ? CheckedPtr<Node>(node, node->AliveToken()) : CheckedPtr<Node>(); }

}  // namespace

float Slider::NormalizedValue() const {
  // An empty range has no fraction; returning 0 avoids dividing by zero.
  if (maxValue_ <= minValue_) return 0.0f;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::NormalizedValue(float value) {
  Value(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::Range(float minValue, float maxValue) {
  if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
  if (minValue > maxValue) std::swap(minValue, maxValue);
  minValue_ = minValue;
  maxValue_ = maxValue;
  Set(value_, true);
  // Set returns early when the value still fits, yet its fraction may differ: 5 is 0.5 of 0..10
  // but 0.25 of 0..20.
  UpdateVisuals();
}

void Slider::WholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
}

void Slider::SliderDirection(Direction value) {
  direction_ = value;
  UpdateVisuals();
}

void Slider::FillRect(Node* node) {
  fill_ = Track(node);
  UpdateVisuals();
}

void Slider::HandleRect(Node* node) {
  handle_ = Track(node);
  UpdateVisuals();
}

bool Slider::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
         type == PointerEventType::EndDrag || Selectable::HandlesPointer(type);
}

void Slider::OnPointer(PointerEventType type, const PointerEventData& event) {
  Selectable::OnPointer(type, event);
  const bool moves = type == PointerEventType::Down || type == PointerEventType::Drag;
  // Checked on each event, so losing interactability in mid-drag freezes the value. The pointer
  // may leave the control while dragging.
  if (moves && IsInteractable()) SetFromPointer(event.position);
}

float Slider::Clamp(float value) const {
  // NaN would pass through std::clamp and never equal value_. Infinities also become the minimum,
  // even the positive one.
  if (!std::isfinite(value)) value = minValue_;
  value = std::clamp(value, minValue_, maxValue_);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
  value = Clamp(value);
  // Also ends feedback loops: a listener that writes the same value back causes no further event.
  if (value == value_) return;
  value_ = value;
  UpdateVisuals();
  // Comes last so that listeners read the new value and find the anchors already moved.
  if (notify) onValueChanged_.OnNext(value_);
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float n = NormalizedValue();
  if (Node* fill = fill_.Get()) {
    RectTransform& rect = fill->Transform();
    Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
    // The other axis keeps its anchors. At n = 0.25 the fill spans 0..0.25, or 0.75..1 when
    // reversed.
    AxisValue(min, axis) = Reversed() ? 1.0f - n : 0.0f;
    AxisValue(max, axis) = Reversed() ? 1.0f : n;
    rect.AnchorMin(min);
    rect.AnchorMax(max);
  }
  if (Node* handle = handle_.Get()) {
    RectTransform& rect = handle->Transform();
    Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
    // Both anchors share one point, so the handle is placed along this axis without being
    // stretched.
    AxisValue(min, axis) = AxisValue(max, axis) = Reversed() ? 1.0f - n : n;
    rect.AnchorMin(min);
    rect.AnchorMax(max);
  }
}

void Slider::SetFromPointer(Vector2 stagePosition) {
  // The knob travels in its parent's box, else the fill's, else the slider's own.
  Node* trackNode = &GetNode();
  if (Node* handle = handle_.Get(); handle != nullptr && handle->Parent() != nullptr) {
    trackNode = handle->Parent();
  } else if (Node* fill = fill_.Get(); fill != nullptr && fill->Parent() != nullptr) {
    trackNode = fill->Parent();
  }
  const std::optional<Vector2> local = trackNode->Transform().StageToLocal(stagePosition);
  if (!local) return;
  const LocalRect box = trackNode->Transform().Rect();
  const int axis = Axis();
  const float length = AxisValue(box.size, axis);
  if (length <= 0) return;
  // With box.min -100, length 200 and a local 50, n is 0.75, or 0.25 reversed; a range of 0..10
  // then gives 7.5 or 2.5. Beyond the ends n stays at 0 or 1.
  float n = std::clamp((AxisValue(*local, axis) - AxisValue(box.min, axis)) / length, 0.0f, 1.0f);
  if (Reversed()) n = 1.0f - n;
  Value(minValue_ + (maxValue_ - minValue_) * n);
}

}  // namespace Engine::UI
