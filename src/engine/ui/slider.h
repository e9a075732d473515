// A value between a minimum and a maximum, set by pressing or dragging along the control: the
// fill's anchors stretch to the value and the handle's anchors sit on it. With whole numbers the
// value is rounded. Listeners hear each change of value.
#pragma once

#include "engine/core/liveness.h"
#include "engine/core/vector2.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class Slider final : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  explicit Slider(Node& node) : Selectable(node) {}

  float Value() const { return value_; }
  void Value(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value as a fraction of the range, 0..1.
  float NormalizedValue() const;
  void NormalizedValue(float value);
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  // Swapped when given the wrong way round; the value is brought into the new range.
  void Range(float minValue, float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void WholeNumbers(bool value);
  Direction SliderDirection() const { return direction_; }
  void SliderDirection(Direction value);

  Node* FillRect() const { return fill_.Get(); }
  void FillRect(Node* node);
  Node* HandleRect() const { return handle_.Get(); }
  void HandleRect(Node* node);

  Rx::Observable<float> OnValueChanged() const { return onValueChanged_.AsObservable(); }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, const PointerEventData& event) override;
  bool UsesDragThreshold() const override { return false; }

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void SetFromPointer(Vector2 stagePosition);
  bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  int Axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  CheckedPtr<Node> fill_;
  CheckedPtr<Node> handle_;
  Rx::Subject<float> onValueChanged_;
};

}  // namespace Engine::UI
