/*
 * Turns raw pointer input into events on nodes: it finds the node under a position, picks the
 * nearest node from there up that handles the event, and passes the event to that node's
 * components. Down records which nodes take the press and a possible drag, Move may turn the press
 * into a drag, and Up and Leave finish it through EndPress. This state is kept per pointer id,
 * with nodes held as checked pointers because handlers may destroy them between events. The same
 * four calls refresh the hover chain, while Scroll and Click leave the pointer state alone.
 */
#include "engine/ui/pointer_router.h"

#include "engine/ui/button.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {

namespace {

// Pairs the node with its liveness token, so a pointer kept from one event to the next can be
// checked before use.
CheckedPtr<Node> Track(Node* node) { return node != nullptr ? CheckedPtr<Node>(node, node->AliveToken()) : CheckedPtr<Node>(); }

// No clip means no mask applies, so every point passes. Edges count as inside.
bool Inside(const std::optional<Render::RectF>& clip, Vector2 p) {
  return !clip || (p.x >= clip->x && p.y >= clip->y && p.x <= clip->x + clip->width && p.y <= clip->y + clip->height);
}

bool HasRaycastTarget(const Node& node) {
  for (int i = 0; i < node.ComponentCount(); ++i) {
    const auto* graphic = dynamic_cast<const Graphic*>(&node.GetComponentAt(i));
    if (graphic != nullptr && graphic->Enabled() && graphic->RaycastTarget()) return true;
  }
  return false;
}

}  // namespace

Node* PointerRouter::Raycast(Vector2 position) const {
  return Hit(root_, RectTransform::StageFlip(), RectTransform::StageBox(), std::nullopt, false, position);
}

// Walks the tree depth first and carries down the transform, clip and blocked flag that each node
// inherits. Children are tried before their parent and in reverse order, so the first hit is the
// one drawn on top.
Node* PointerRouter::Hit(Node& node, const Affine2& parentToStage, const LocalRect& parentRect,
                         const std::optional<Render::RectF>& clip, bool blocked, Vector2 position) const {
  if (!node.ActiveSelf()) return nullptr;
  const RectTransform& transform = node.Transform();
  const Affine2 toStage = parentToStage * RectMath::LocalToParent(transform.Placement(), parentRect);
  const LocalRect rect = RectMath::OwnRect(transform.Pivot(), RectMath::Size(transform.Placement(), parentRect.size));
  if (const auto* group = node.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
    // A blocked group does not end the walk, because a nested group that blocks raycasts and
    // ignores its parents can make its own subtree hittable again.
    blocked = !group->BlocksRaycasts() || (blocked && !group->IgnoreParentGroups());
  }
  std::optional<Render::RectF> childClip = clip;
  if (const auto* mask = node.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
    const Render::RectF box = DrawContext::StageBounds(toStage, rect);
    const auto visible = clip ? DrawContext::Intersect(*clip, box) : std::optional(box);
    // An empty optional would mean no clip at all, so a mask with nothing visible needs a box that
    // no point can satisfy: with x 40 and width -1, a point would need x >= 40 and x <= 39.
    childClip = visible.value_or(Render::RectF{box.x, box.y, -1, -1});
  }
  for (int i = node.ChildCount() - 1; i >= 0; --i) {
    if (Node* hit = Hit(*node.GetChild(i), toStage, rect, childClip, blocked, position)) return hit;
  }
  // The node itself is tested against the clip it inherited; its own mask limits only its
  // descendants.
  if (blocked || !Inside(clip, position) || !HasRaycastTarget(node)) return nullptr;
  Affine2 inverse;
  // A node scaled flat has no inverse and cannot be hit. For the others the point is taken into
  // the node's own coordinates, so a rotated box is tested exactly and not by its stage bounds.
  if (!toStage.Inverse(inverse)) return nullptr;
  return rect.Contains(inverse.Apply(position)) ? &node : nullptr;
}

// Group interactability is not looked at here. A handler under a non-interactable group is still
// chosen and Deliver then drops the event, so it does not pass on to an ancestor.
Node* PointerRouter::FindHandler(Node* from, PointerEventType type) {
  for (Node* node = from; node != nullptr; node = node->Parent()) {
    for (int i = 0; i < node->ComponentCount(); ++i) {
      const Component& component = node->GetComponentAt(i);
      if (component.Enabled() && component.HandlesPointer(type)) return node;
    }
  }
  return nullptr;
}

void PointerRouter::Deliver(PointerEventType type, Node* node, const PointerEventData& data) {
  if (node == nullptr || node->IsDestroyed()) return;
  const bool hover = type == PointerEventType::Enter || type == PointerEventType::Exit;
  if (!hover && !CanvasGroup::InteractableAt(*node)) return;
  // The token outlives the node's own state, so the loop can stop as soon as a handler destroys
  // the node.
  const LivenessToken alive = node->AliveToken();
  // By index: a handler may add components; a destroyed node hears nothing more.
  for (int i = 0; i < node->ComponentCount() && alive.IsAlive(); ++i) {
    Component& component = node->GetComponentAt(i);
    if (component.Enabled() && component.HandlesPointer(type)) component.OnPointer(type, data);
  }
}

// One enabled drag component that opts out of the threshold is enough to make the whole node drag
// from the first movement.
bool PointerRouter::UsesThreshold(Node& node) {
  for (int i = 0; i < node.ComponentCount(); ++i) {
    const Component& component = node.GetComponentAt(i);
    if (component.Enabled() && component.HandlesPointer(PointerEventType::Drag) && !component.UsesDragThreshold()) {
      return false;
    }
  }
  return true;
}

// Compares the new chain, from the hit node up to the root, with the previous one and tells only
// the nodes that differ. Moving from one child to its sibling sends Exit to the first and Enter to
// the second, while their common parent hears nothing.
void PointerRouter::Hover(Pointer& pointer, Node* hit) {
  std::vector<Node*> chain;
  for (Node* node = hit; node != nullptr; node = node->Parent()) chain.push_back(node);
  const auto contains = [](const auto& list, const Node* node) {
    return std::any_of(list.begin(), list.end(), [node](const auto& entry) {
      if constexpr (std::is_pointer_v<std::decay_t<decltype(entry)>>) {
        return entry == node;
      } else {
        return entry.Get() == node;
      }
    });
  };
  const std::vector<CheckedPtr<Node>> previous = std::move(pointer.hovered);
  // The new chain is stored before any event goes out, so handlers run with the pointer's hover
  // state already up to date.
  pointer.hovered.clear();
  for (Node* node : chain) pointer.hovered.push_back(Track(node));
  for (const CheckedPtr<Node>& old : previous) {
    if (Node* node = old.Get(); node != nullptr && !contains(chain, node)) {
      Deliver(PointerEventType::Exit, node, pointer.data);
    }
  }
  // Enter runs from the outermost node inwards, the reverse of the Exit order above.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!contains(previous, *it)) Deliver(PointerEventType::Enter, *it, pointer.data);
  }
}

void PointerRouter::Down(int pointerId, Vector2 position, float pressure) {
  Pointer& pointer = pointers_[pointerId];
  // A second Down without an Up first ends the old press; with no hit node it gets Up but no
  // click.
  if (pointer.down) EndPress(pointer, nullptr);
  pointer.data = PointerEventData{pointerId, position, {}, position, {}, pressure, false};
  Node* hit = Raycast(position);
  Hover(pointer, hit);
  Node* press = FindHandler(hit, PointerEventType::Down);
  // A node that handles only Click must still be remembered as the press, or EndPress would have
  // nothing to match the release against.
  if (press == nullptr) press = FindHandler(hit, PointerEventType::Click);
  pointer.down = true;
  pointer.dragging = false;
  pointer.eligibleForClick = true;
  pointer.press = Track(press);
  pointer.drag = Track(FindHandler(hit, PointerEventType::Drag));
  Deliver(PointerEventType::Down, press, pointer.data);
}

void PointerRouter::Move(int pointerId, Vector2 position, float pressure) {
  Pointer& pointer = pointers_[pointerId];
  pointer.data.pointerId = pointerId;
  // The delta needs the old position, so it is taken before the position is overwritten.
  pointer.data.delta = position - pointer.data.position;
  pointer.data.position = position;
  pointer.data.pressure = pressure;
  Hover(pointer, Raycast(position));
  Node* drag = pointer.drag.Get();
  if (!pointer.down || drag == nullptr) return;
  if (!pointer.dragging) {
    const Vector2 moved = position - pointer.data.pressPosition;
    // With the default threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly
    // 10 units and starts the drag.
    const bool far = std::hypot(moved.x, moved.y) >= dragThreshold_;
    if (!far && UsesThreshold(*drag)) return;
    // Without a threshold, an event that brings no movement, such as a pure pressure change, still
    // does not start a drag.
    if (pointer.data.delta == Vector2{} && !far) return;
    StartDrag(pointer);
  }
  // The node is fetched again because the BeginDrag handler may have destroyed it.
  Deliver(PointerEventType::Drag, pointer.drag.Get(), pointer.data);
}

// Clears click eligibility for the rest of the press, even if the pointer returns to where it
// started. When press and drag are the same node, the press is kept and its Up comes at release,
// before EndDrag.
void PointerRouter::StartDrag(Pointer& pointer) {
  pointer.dragging = true;
  pointer.data.dragging = true;
  pointer.eligibleForClick = false;
  Node* drag = pointer.drag.Get();
  Node* press = pointer.press.Get();
  if (press != nullptr && press != drag) {
    // The drag takes over from the press: the pressed control lets go without a click.
    Deliver(PointerEventType::Up, press, pointer.data);
    pointer.press = {};
  }
  Deliver(PointerEventType::BeginDrag, drag, pointer.data);
}

void PointerRouter::Up(int pointerId, Vector2 position) {
  Pointer& pointer = pointers_[pointerId];
  pointer.data.delta = position - pointer.data.position;
  pointer.data.position = position;
  Node* hit = Raycast(position);
  if (pointer.down) EndPress(pointer, hit);
  Hover(pointer, hit);
}

namespace {
// Whether `node` is `ancestor` or lies under it.
bool Within(const Node& node, const Node& ancestor) {
  for (const Node* at = &node; at != nullptr; at = at->Parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}
}  // namespace

// Settles the outcome before any handler runs: the event data is copied with its dragging flag
// intact, the click is decided, and the pointer is reset. Handlers therefore already find the
// pointer released. A null `hit` rules out a click.
void PointerRouter::EndPress(Pointer& pointer, Node* hit) {
  const PointerEventData data = pointer.data;
  Node* press = pointer.press.Get();
  Node* drag = pointer.dragging ? pointer.drag.Get() : nullptr;
  // The release may land on another child, as long as the nearest click handler above it is the
  // node that took the press.
  const bool click = pointer.eligibleForClick && press != nullptr && hit != nullptr &&
                     FindHandler(hit, PointerEventType::Click) == press;
  pointer.down = false;
  pointer.dragging = false;
  pointer.press = {};
  pointer.drag = {};
  pointer.data.dragging = false;
  // A press and release on an element that is no Button (a Button tells its own clicks).
  const bool pressed = pointer.eligibleForClick && press != nullptr && hit != nullptr &&
                       Within(*hit, *press) && press->GetComponent<Button>() == nullptr;
  if (pressed) press->Tree().ButtonClicked(*press);
  Deliver(PointerEventType::Up, press, data);
  if (click) Deliver(PointerEventType::Click, press, data);
  if (drag != nullptr) Deliver(PointerEventType::EndDrag, drag, data);
}

void PointerRouter::Leave(int pointerId) {
  const auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Pointer& pointer = it->second;
  if (pointer.down) EndPress(pointer, nullptr);
  // An empty chain sends Exit to every node still hovered, which must happen before the entry is
  // erased.
  Hover(pointer, nullptr);
  pointers_.erase(pointerId);
}

// Entries stay in the map after Up because hovering goes on, so the map's size would count too
// many.
int PointerRouter::DownCount() const {
  return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](const auto& entry) { return entry.second.down; }));
}

void PointerRouter::Scroll(Vector2 position, Vector2 delta) {
  PointerEventData data;
  data.position = position;
  data.pressPosition = position;
  data.scrollDelta = delta;
  Deliver(PointerEventType::Scroll, FindHandler(Raycast(position), PointerEventType::Scroll), data);
}

void PointerRouter::Click(Node& node) {
  PointerEventData data;
  data.pointerId = kNoPointerId;
  const std::array<Vector2, 4> corners = node.Transform().StageCorners();
  // Opposite corners average to the centre of the box even when it is rotated: (100, 200) and
  // (300, 260) give (200, 230).
  data.position = (corners[0] + corners[2]) * 0.5f;
  data.pressPosition = data.position;
  Deliver(PointerEventType::Click, FindHandler(&node, PointerEventType::Click), data);
}

}  // namespace Engine::UI
