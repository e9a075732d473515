// The UI canvas: a retained node tree over the 1280 x 720 stage, stepped once per frame, fed
// with pointer input in stage units, and drawn by filling a draw list that says what changed.
// It needs no files and no GPU: textures come in as handles, and the renderer takes the list.
#pragma once

#include "engine/core/vector2.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/update_handle.h"
#include "engine/render/draw_list.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/node.h"
#include "engine/ui/pointer_router.h"

namespace Engine::UI {

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The stage-sized root; screens are its children, the last one on top.
  Node& Root() { return root_; }

  // The per-frame work of the components of active nodes (scrolling, animation, control looks).
  void Update(double deltaTime);
  // Runs Update in each logical frame of `loop` with its time step, for as long as the handle.
  [[nodiscard]] UpdateHandle AttachTo(FrameLoop& loop);

  // The whole frame in drawing order, with the region that changed since the last one.
  void Render(Render::DrawList& list);
  // The next frame counts as entirely changed (a new window size, a lost back buffer).
  void InvalidateAll() { builder_.InvalidateAll(); }

  // The text engine for every text on this canvas that has none of its own; null: boxes.
  void TextShaper(ITextShaper* shaper) {
    root_.Tree().TextShaper(shaper);
    builder_.InvalidateAll();
  }

  // Pointer input in stage units (origin top left, y down).
  void PointerDown(int pointerId, Vector2 position, float pressure = 0.0f);
  void PointerMove(int pointerId, Vector2 position, float pressure = 0.0f);
  void PointerUp(int pointerId, Vector2 position);
  void PointerLeave(int pointerId);
  void Scroll(Vector2 position, Vector2 delta);
  // What a click on the node does, without a pointer (a key pressing the chosen button).
  void Click(Node& node);
  Node* Raycast(Vector2 position) { return router_.Raycast(position); }
  PointerRouter& Pointers() { return router_; }

  // Deletes what was destroyed, unless events or updates are running.
  void Flush() { root_.Tree().Flush(); }

 private:
  void UpdateNode(Node& node, double deltaTime);
  template <class F>
  void Dispatch(F action);

  Node root_;
  DrawListBuilder builder_;
  PointerRouter router_;
};

}  // namespace Engine::UI
