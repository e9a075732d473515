// A viewport onto larger content moved by dragging and the wheel: the content keeps moving after
// a fling and slows down, springs back when pulled past its ends (elastic), stops hard there
// (clamped) or goes anywhere (unrestricted). A snap hook may pick where a fling comes to rest
// (whole pages, whole items). What is outside the viewport is clipped and cannot be hit.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/liveness.h"
#include "engine/core/vector2.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/ui/component.h"
#include "engine/ui/rect_math.h"

namespace Engine::UI {

class ScrollView final : public Component {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  // Given where a released content would come to rest and its velocity (anchored-position units
  // of the content), returns where it should rest instead, or nothing to let it be.
  using SnapHook = std::function<std::optional<Vector2>(const ScrollView&, Vector2 restPosition, Vector2 velocity)>;

  explicit ScrollView(Node& node) : Component(node) {}

  Node* Content() const { return content_.Get(); }
  void Content(Node* node);
  // The clipping box; this node when none is set. It gets a RectMask.
  Node* Viewport() const;
  void Viewport(Node* node);

  bool Horizontal() const { return horizontal_; }
  void Horizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void Vertical(bool value) { vertical_ = value; }
  MovementType Movement() const { return movement_; }
  void Movement(MovementType value) { movement_ = value; }
  // Seconds the spring-back takes, roughly.
  float Elasticity() const { return elasticity_; }
  void Elasticity(float value) { elasticity_ = value; }
  bool Inertia() const { return inertia_; }
  void Inertia(bool value) { inertia_ = value; }
  // Fraction of the velocity left after one second of coasting.
  float DecelerationRate() const { return decelerationRate_; }
  void DecelerationRate(float value) { decelerationRate_ = value; }
  // Units the content moves per wheel step.
  float ScrollSensitivity() const { return scrollSensitivity_; }
  void ScrollSensitivity(float value) { scrollSensitivity_ = value; }
  void Snap(SnapHook hook) { snapHook_ = std::move(hook); }

  Vector2 Velocity() const { return velocity_; }
  void Velocity(Vector2 value) { velocity_ = value; }
  // Ends coasting, springing and snapping where the content is now.
  void StopMovement();
  bool IsDragging() const { return dragging_; }
  // 0..1 on each axis: 0 shows the content's left or bottom end, 1 its right or top end.
  Vector2 NormalizedPosition() const;
  void NormalizedPosition(Vector2 value);
  // Moves the content so that it rests at `position` (anchored position) in a smooth motion.
  void SnapTo(Vector2 position);
  // The content's anchored position; setting it puts the content there at once and ends its own
  // motion (for a motion driven from outside, a frame at a time).
  Vector2 ContentPosition() const;
  void ContentPosition(Vector2 position);

  Rx::Observable<Vector2> OnValueChanged() const { return onValueChanged_.AsObservable(); }
  Rx::Observable<PointerEventData> OnBeginDrag() const { return onBeginDrag_.AsObservable(); }
  Rx::Observable<PointerEventData> OnEndDrag() const { return onEndDrag_.AsObservable(); }

  void Update(double deltaTime) override;
  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, const PointerEventData& event) override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };

  Box ViewBounds() const;
  Box ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  std::optional<Vector2> ToContentSpace(Vector2 stagePoint) const;
  void SetContentPosition(Vector2 position);
  void BeginDrag(const PointerEventData& event);
  void Drag(const PointerEventData& event);
  void EndDrag(const PointerEventData& event);
  void Scroll(const PointerEventData& event);
  Vector2 RestPosition() const;
  void Coast(Vector2& position, Vector2 offset, float deltaTime);
  void MoveToSnap(Vector2& position, float deltaTime);

  CheckedPtr<Node> content_;
  CheckedPtr<Node> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 40.0f;
  SnapHook snapHook_;

  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 pointerStart_{};
  Vector2 contentStart_{};
  Vector2 previousPosition_{};
  std::optional<Vector2> snapTarget_;
  Rx::Subject<Vector2> onValueChanged_;
  Rx::Subject<PointerEventData> onBeginDrag_;
  Rx::Subject<PointerEventData> onEndDrag_;
};

}  // namespace Engine::UI
