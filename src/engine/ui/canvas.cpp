/*
 * Pointer input and the frame update run through Dispatch, which marks the tree busy while
 * handlers run and flushes afterwards, so a node destroyed by a handler stays in memory until that
 * handler has returned. Render flushes as well, before the draw list is built.
 */
#include "engine/ui/canvas.h"

namespace Engine::UI {

Canvas::Canvas() : root_("Canvas"), router_(root_) {}

Canvas::~Canvas() = default;

template <class F>
void Canvas::Dispatch(F action) {
  {
    // The inner block ends the busy mark before Flush, which would otherwise delete nothing.
    const NodeTree::BusyScope busy(root_.Tree());
    action();
  }
  Flush();
}

void Canvas::Update(double deltaTime) {
  Dispatch([this, deltaTime] { UpdateNode(root_, deltaTime); });
}

void Canvas::UpdateNode(Node& node, double deltaTime) {
  // Ends the walk for the whole subtree, so children that are active themselves get no update
  // either.
  if (!node.ActiveSelf() || node.IsDestroyed()) return;
  // By index: an update may add components or children; destroyed ones stay in memory meanwhile.
  for (int i = 0; i < node.ComponentCount(); ++i) {
    Component& component = node.GetComponentAt(i);
    if (component.Enabled()) component.Update(deltaTime);
  }
  for (int i = 0; i < node.ChildCount(); ++i) UpdateNode(*node.GetChild(i), deltaTime);
}

UpdateHandle Canvas::AttachTo(FrameLoop& loop) {
  // The callback holds plain references, so the handle must be dropped before the canvas goes
  // away.
  return loop.AddUpdate([this, &loop] { Update(loop.DeltaTime()); });
}

void Canvas::Render(Render::DrawList& list) {
  Flush();
  builder_.Build(root_, list);
}

void Canvas::PointerDown(int pointerId, Vector2 position, float pressure) {
  Dispatch([&] { router_.Down(pointerId, position, pressure); });
}

void Canvas::PointerMove(int pointerId, Vector2 position, float pressure) {
  Dispatch([&] { router_.Move(pointerId, position, pressure); });
}

void Canvas::PointerUp(int pointerId, Vector2 position) {
  Dispatch([&] { router_.Up(pointerId, position); });
}

void Canvas::PointerLeave(int pointerId) {
  Dispatch([&] { router_.Leave(pointerId); });
}

void Canvas::Click(Node& node) {
  Dispatch([&] { router_.Click(node); });
}

void Canvas::Scroll(Vector2 position, Vector2 delta) {
  Dispatch([&] { router_.Scroll(position, delta); });
}

}  // namespace Engine::UI
