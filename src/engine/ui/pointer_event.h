// What a pointer event tells the component that receives it. Positions are stage units as input
// arrives (origin top left, y down); components that work in their own box convert them through
// their node's RectTransform.
#pragma once

#include "engine/core/vector2.h"

namespace Engine::UI {

enum class PointerEventType { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Scroll };

// The pointer id of events that no pointer caused (a click made with a key).
inline constexpr int kNoPointerId = -1;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position{};
  // Movement since this pointer's previous event.
  Vector2 delta{};
  Vector2 pressPosition{};
  // Wheel steps for Scroll: y positive away from the player (content moves down).
  Vector2 scrollDelta{};
  float pressure = 0.0f;
  bool dragging = false;
};

}  // namespace Engine::UI
