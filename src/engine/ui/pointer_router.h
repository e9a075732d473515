// Sends pointer input to the canvas's components. Each press goes to the topmost node that can
// be hit (last drawn first, clipped by masks, skipping groups that let rays through) and from
// there up to the nearest node that handles the kind of event. A press becomes a click when it is
// released over the node that took it, and a drag once it has moved past a threshold; a drag
// ends the press without a click. Nodes under a non-interactable group take no events (only
// hovering is still tracked), but they still stop the ray.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/liveness.h"
#include "engine/core/vector2.h"
#include "engine/render/render_types.h"
#include "engine/ui/affine2.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_math.h"

namespace Engine::UI {

class Node;

class PointerRouter {
 public:
  explicit PointerRouter(Node& root) : root_(root) {}

  void Down(int pointerId, Vector2 position, float pressure);
  void Move(int pointerId, Vector2 position, float pressure);
  void Up(int pointerId, Vector2 position);
  // The pointer is gone (a touch lifted, the mouse left the window): hovering ends, and a press
  // still held ends without a click.
  void Leave(int pointerId);
  void Scroll(Vector2 position, Vector2 delta);
  // A click on `node` without a pointer (a key pressing the chosen button): delivered to the
  // nearest node from there up that takes clicks, under the same group rules as a real click.
  void Click(Node& node);

  // The node whose graphic a pointer at this stage position would hit.
  Node* Raycast(Vector2 position) const;

  // Pointers pressed and not yet let go (fingers on the screen).
  int DownCount() const;

  float DragThreshold() const { return dragThreshold_; }
  void DragThreshold(float value) { dragThreshold_ = value; }

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    CheckedPtr<Node> press;
    CheckedPtr<Node> drag;
    std::vector<CheckedPtr<Node>> hovered;  // the hit node and its ancestors
  };

  Node* Hit(Node& node, const Affine2& parentToStage, const LocalRect& parentRect,
            const std::optional<Render::RectF>& clip, bool blocked, Vector2 position) const;
  void Hover(Pointer& pointer, Node* hit);
  void StartDrag(Pointer& pointer);
  void EndPress(Pointer& pointer, Node* hit);
  static Node* FindHandler(Node* from, PointerEventType type);
  static void Deliver(PointerEventType type, Node* node, const PointerEventData& data);
  static bool UsesThreshold(Node& node);

  Node& root_;
  std::map<int, Pointer> pointers_;
  float dragThreshold_ = 10.0f;
};

}  // namespace Engine::UI
