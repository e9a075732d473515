/*
 * Scrolls one content node inside a viewport by changing its anchored position. Pointer events
 * start, follow and end a drag or apply a wheel step, while Update moves released content by
 * snapping, springing or coasting. Both routes measure in the space of the content's parent, ask
 * CalculateOffset how far the content has left a gap at an edge, and write through
 * SetContentPosition, which also notifies listeners. During a drag Update derives velocity_ from
 * the distance moved, and that velocity feeds the fling after release. A snap target takes
 * precedence over coasting until it is reached or cancelled.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/node.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {

namespace {

constexpr float kRestSpeed = 1.0f;  // units per second below which motion stops
// Both limits must hold for a spring to count as finished: content passing its target at high
// speed is near it but not at rest.
constexpr float kArriveDistance = 0.5f;
constexpr float kArriveSpeed = 50.0f;

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite when the elasticity is set to 0; the spring then lands almost
  // at once.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) and stays between 0 and 1 for positive steps, so a long frame cannot make
  // the spring blow up. With smoothTime 0.1 and a frame of 1/60 s, x is 0.333 and decay about
  // 0.717.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

bool Arrived(float value, float target, float speed) {
  return std::fabs(value - target) < kArriveDistance && std::fabs(speed) < kArriveSpeed;
}

// How far content pulled `overStretching` past its end appears to move: ever less per unit.
float RubberDelta(float overStretching, float viewSize) {
  // A view without size would divide by zero below.
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but never reaches it. In a view of 200, a pull of 100 gives a
  // magnitude of 1.275 and shows as about 43 units.
  const float magnitude = std::fabs(overStretching) * 0.55f / viewSize + 1.0f;
  return (1.0f - 1.0f / magnitude) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

CheckedPtr<Node> Track(Node* node) { return node != nullptr ? CheckedPtr<Node>(node, node->AliveToken()) : CheckedPtr<Node>(); }

}  // namespace

void ScrollView::Content(Node* node) {
  content_ = Track(node);
  // Velocity and snap target were meant for the previous content and must not carry over to the
  // new one.
  StopMovement();
}

Node* ScrollView::Viewport() const {
  Node* viewport = viewport_.Get();
  return viewport != nullptr ? viewport : &GetNode();
}

void ScrollView::Viewport(Node* node) {
  viewport_ = Track(node);
  // Reads back through the getter, so passing null puts the mask on this node. A mask that is
  // already there is kept, so repeated calls add no second one.
  Node* clip = Viewport();
  if (clip->GetComponent<RectMask>() == nullptr) clip->AddComponent<RectMask>();
}

void ScrollView::StopMovement() {
  velocity_ = {};
  snapTarget_.reset();
}

// The parent's space is the one the content moves in and does not itself shift as the content
// scrolls, so points taken at different moments of a drag can be subtracted. Empty without a
// content or without a parent; other methods call it with {} just to test for that.
std::optional<Vector2> ScrollView::ToContentSpace(Vector2 stagePoint) const {
  const Node* content = content_.Get();
  if (content == nullptr || content->Parent() == nullptr) return std::nullopt;
  return content->Parent()->Transform().StageToLocal(stagePoint);
}

ScrollView::Box ScrollView::ViewBounds() const {
  Box box{{0, 0}, {0, 0}};
  // The first corner replaces the zero box; merging with it would wrongly stretch the bounds to
  // the origin.
  bool first = true;
  for (const Vector2& corner : Viewport()->Transform().StageCorners()) {
    const std::optional<Vector2> local = ToContentSpace(corner);
    if (!local) return box;
    box.min = first ? *local : Vector2{std::min(box.min.x, local->x), std::min(box.min.y, local->y)};
    box.max = first ? *local : Vector2{std::max(box.max.x, local->x), std::max(box.max.y, local->y)};
    first = false;
  }
  return box;
}

// Callers must first make sure that the content exists and has a parent, since both are
// dereferenced unchecked.
ScrollView::Box ScrollView::ContentBounds() const {
  const Node* content = content_.Get();
  const RectTransform& rect = content->Transform();
  const Affine2 toParent = RectMath::LocalToParent(rect.Placement(), content->Parent()->Transform().Rect());
  const LocalRect own = rect.Rect();
  // All four corners are needed because a rotated or mirrored content can have its extreme at any
  // of them.
  const Vector2 corners[] = {own.min, own.Max(), {own.min.x, own.Max().y}, {own.Max().x, own.min.y}};
  Box box{toParent.Apply(corners[0]), toParent.Apply(corners[0])};
  for (const Vector2& corner : corners) {
    const Vector2 p = toParent.Apply(corner);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  // Content smaller than the view rests where its pivot puts it.
  const Box view = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // Pads the box to at least the view's size, which lets the edge checks treat small content
    // like large. Content 100 wide in a view of 300 has an excess of 200: pivot 0.5 adds 100 on
    // each side, pivot 0 adds all of it on the right.
    const float excess = At(view.Size(), axis) - At(box.Size(), axis);
    if (excess <= 0) continue;
    const float pivot = At(rect.Pivot(), axis);
    At(box.min, axis) -= excess * pivot;
    At(box.max, axis) += excess * (1.0f - pivot);
  }
  return box;
}

// Returns the correction that closes the gap between the view's edge and the content's after
// moving by `delta`, or zero if there is none. As ContentBounds is never smaller than the view, a
// gap can open at only one end of an axis. With a view of 0..100 and content at 20..220, minOffset
// is -20 and the content goes back by 20.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movement_ == MovementType::Unrestricted || content_.Get() == nullptr || !ToContentSpace({})) return offset;
  const Box view = ViewBounds();
  Box content = ContentBounds();
  content.min = content.min + delta;
  content.max = content.max + delta;
  if (horizontal_) {
    const float minOffset = view.min.x - content.min.x;
    const float maxOffset = view.max.x - content.max.x;
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical_) {
    const float minOffset = view.min.y - content.min.y;
    const float maxOffset = view.max.y - content.max.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

Vector2 ScrollView::NormalizedPosition() const {
  Vector2 result{};
  if (content_.Get() == nullptr || !ToContentSpace({})) return result;
  const Box view = ViewBounds();
  const Box content = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    // Nothing is hidden, so the division below would be by zero or nearly so; the answer is then
    // one of the two ends.
    if (hidden <= 0.001f) {
      At(result, axis) = At(view.min, axis) > At(content.min, axis) + 0.001f ? 1.0f : 0.0f;
    } else {
      // For a view of 0..100 and content at -50..250, 200 units are hidden and the position is 50
      // / 200 = 0.25.
      At(result, axis) = (At(view.min, axis) - At(content.min, axis)) / hidden;
    }
  }
  return result;
}

void ScrollView::NormalizedPosition(Vector2 value) {
  Node* content = content_.Get();
  if (content == nullptr || !ToContentSpace({})) return;
  const Box view = ViewBounds();
  const Box bounds = ContentBounds();
  Vector2 position = content->Transform().AnchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    // The inverse of the getter: finds where the content's lower edge must lie, then shifts the
    // anchored position by the difference. The value is not clamped, so one outside 0..1 places
    // the content past its end.
    const float wantedMin = At(view.min, axis) - At(value, axis) * hidden;
    At(position, axis) += wantedMin - At(bounds.min, axis);
  }
  StopMovement();
  SetContentPosition(position);
}

void ScrollView::SnapTo(Vector2 position) {
  if (content_.Get() == nullptr) return;
  snapTarget_ = position;
}

Vector2 ScrollView::ContentPosition() const {
  const Node* content = content_.Get();
  return content != nullptr ? content->Transform().AnchoredPosition() : Vector2{};
}

void ScrollView::ContentPosition(Vector2 position) {
  StopMovement();
  SetContentPosition(position);
}

// Restores the axes that are switched off, so callers may pass a full position. Listeners are told
// only if something really moved.
void ScrollView::SetContentPosition(Vector2 position) {
  Node* content = content_.Get();
  if (content == nullptr) return;
  Vector2 current = content->Transform().AnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position == current) return;
  content->Transform().AnchoredPosition(position);
  onValueChanged_.OnNext(NormalizedPosition());
}

bool ScrollView::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
         type == PointerEventType::EndDrag || type == PointerEventType::Scroll;
}

void ScrollView::OnPointer(PointerEventType type, const PointerEventData& event) {
  // The handlers below dereference content_ and rely on this check.
  if (content_.Get() == nullptr) return;
  switch (type) {
    case PointerEventType::BeginDrag: BeginDrag(event); break;
    case PointerEventType::Drag: Drag(event); break;
    case PointerEventType::EndDrag: EndDrag(event); break;
    case PointerEventType::Scroll: Scroll(event); break;
    default: break;
  }
}

void ScrollView::BeginDrag(const PointerEventData& event) {
  const std::optional<Vector2> local = ToContentSpace(event.position);
  if (!local) return;
  pointerStart_ = *local;
  contentStart_ = content_->Transform().AnchoredPosition();
  // Makes the next velocity sample in Update start from the grab point.
  previousPosition_ = contentStart_;
  snapTarget_.reset();
  dragging_ = true;
  onBeginDrag_.OnNext(event);
}

void ScrollView::Drag(const PointerEventData& event) {
  if (!dragging_) return;
  const std::optional<Vector2> local = ToContentSpace(event.position);
  if (!local) return;
  // Works from the start of the drag, not from the last event, so the rubber effect does not build
  // up and the content returns exactly when the pointer does.
  Vector2 position = contentStart_ + (*local - pointerStart_);
  const Vector2 offset = CalculateOffset(position - content_->Transform().AnchoredPosition());
  position = position + offset;
  if (movement_ == MovementType::Elastic) {
    const Box view = ViewBounds();
    // Adding the offset has put the content at its edge; this lets it out again by the damped
    // amount. Pulled 100 too far right in a view of 200, the offset is -100 and the content ends
    // about 43 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
  }
  SetContentPosition(position);
}

void ScrollView::EndDrag(const PointerEventData& event) {
  if (!dragging_) return;
  dragging_ = false;
  if (snapHook_) {
    // The hook sees the drag as already over, and its target is in place before the end-drag
    // listeners run.
    if (const std::optional<Vector2> target = snapHook_(*this, RestPosition(), velocity_)) snapTarget_ = *target;
  }
  onEndDrag_.OnNext(event);
}

void ScrollView::Scroll(const PointerEventData& event) {
  Vector2 delta = event.scrollDelta;
  if (vertical_ && !horizontal_) {
    // With one axis enabled, the stronger wheel direction drives it: a delta of (3, 1) on a
    // vertical view scrolls by 3.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // Away from the player shows what is above (or to the left): the content goes down (right).
  const Vector2 current = content_->Transform().AnchoredPosition();
  Vector2 position{current.x + delta.x * scrollSensitivity_, current.y - delta.y * scrollSensitivity_};
  // The wheel stops hard at the ends in elastic mode too, without the rubber effect.
  if (movement_ != MovementType::Unrestricted) position = position + CalculateOffset(position - current);
  snapTarget_.reset();
  SetContentPosition(position);
}

Vector2 ScrollView::RestPosition() const {
  Vector2 rest = content_->Transform().AnchoredPosition();
  // Outside this range the logarithm gives no finite, positive distance. At the default rate of
  // 0.135, a velocity of 1000 coasts about 499 units.
  if (inertia_ && decelerationRate_ > 0.0f && decelerationRate_ < 1.0f) {
    // Coasting at v * rate^t covers v / -ln(rate) in all.
    rest = rest + velocity_ * (1.0f / -std::log(decelerationRate_));
  }
  return rest + CalculateOffset(rest - content_->Transform().AnchoredPosition());
}

void ScrollView::Update(double deltaTime) {
  Node* content = content_.Get();
  const float dt = static_cast<float>(deltaTime);
  if (content == nullptr || dt <= 0.0f) return;
  const Vector2 anchored = content->Transform().AnchoredPosition();
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && (snapTarget_ || offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = anchored;
    if (snapTarget_) {
      MoveToSnap(position, dt);
    } else {
      Coast(position, offset, dt);
    }
    // Skipped while a snap is under way; on the frame it arrives the target is already cleared, so
    // the resting place is clamped as well.
    if (movement_ == MovementType::Clamped && !snapTarget_) position = position + CalculateOffset(position - anchored);
    SetContentPosition(position);
  }
  const Vector2 now = content->Transform().AnchoredPosition();
  if (dragging_ && inertia_) {
    const Vector2 newVelocity = (now - previousPosition_) * (1.0f / dt);
    // Smooths the speed so that a single uneven frame does not decide the fling: at 1/60 s a
    // sample counts for one sixth, from 0.1 s on it replaces the old value.
    const float blend = std::min(1.0f, dt * 10.0f);
    velocity_ = velocity_ + (newVelocity - velocity_) * blend;
  }
  previousPosition_ = now;
}

void ScrollView::Coast(Vector2& position, Vector2 offset, float deltaTime) {
  for (int axis = 0; axis < 2; ++axis) {
    const bool enabled = axis == 0 ? horizontal_ : vertical_;
    float& speed = At(velocity_, axis);
    if (!enabled) {
      speed = 0;
      continue;
    }
    // The fling's speed is passed into the spring, so content may run past its end before it turns
    // back.
    if (movement_ == MovementType::Elastic && At(offset, axis) != 0) {
      float& value = At(position, axis);
      const float end = value + At(offset, axis);
      value = SmoothDamp(value, end, speed, elasticity_, deltaTime);
      // The spring only nears its end; close and slow enough, it is there.
      if (Arrived(value, end, speed)) {
        value = end;
        speed = 0;
      }
    } else if (inertia_) {
      // Raising the rate to the frame time makes the slowdown independent of frame rate: at 0.135,
      // a speed of 1000 is about 367 after half a second.
      speed *= std::pow(decelerationRate_, deltaTime);
      if (std::fabs(speed) < kRestSpeed) speed = 0;
      At(position, axis) += speed * deltaTime;
    } else {
      speed = 0;
    }
  }
}

void ScrollView::MoveToSnap(Vector2& position, float deltaTime) {
  const Vector2 target = *snapTarget_;
  // A disabled axis counts as arrived; otherwise the target would never be cleared.
  bool arrived = true;
  for (int axis = 0; axis < 2; ++axis) {
    float& value = At(position, axis);
    float& speed = At(velocity_, axis);
    if (!(axis == 0 ? horizontal_ : vertical_)) {
      speed = 0;
      continue;
    }
    value = SmoothDamp(value, At(target, axis), speed, elasticity_, deltaTime);
    if (Arrived(value, At(target, axis), speed)) {
      value = At(target, axis);
      speed = 0;
    } else {
      arrived = false;
    }
  }
  if (arrived) snapTarget_.reset();
}

}  // namespace Engine::UI
