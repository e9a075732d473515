// What the window and the input devices report, as plain values the game reads once per frame.
// Pointer positions come in stage units (the letterbox undone), so game code never sees window
// pixels; the window position is kept for the rare reader that needs it (debug overlays).
#pragma once

#include <cstdint>

#include "engine/core/vector2.h"
#include "engine/core/key.h"

namespace Engine {

enum class PlatformEventKind : std::uint8_t {
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,
  KeyDown,
  KeyUp,
  Resize,   // the window changed size; the letterbox changed with it
  Exposed,  // the window's content was lost and must be shown again
  FocusLost,
  FocusGained,
  Quit,
};

enum class PointerButton : std::uint8_t { None, Left, Middle, Right };

// The mouse is pointer 0; touches get 1, 2, ... in the order they went down (a lifted finger's
// number is given to the next new finger).
inline constexpr int kMousePointerId = 0;

struct PointerEvent {
  int pointerId = kMousePointerId;
  bool primary = true;     // the mouse, or the touch that went down while no other was down
  bool touch = false;      // from a touch device rather than the mouse
  bool directTouch = true; // a finger on the screen itself (not a trackpad or a pen tablet)
  PointerButton button = PointerButton::None;  // the mouse button; Left for touches
  Vector2 stage;           // stage units; may lie outside 0..1280 x 0..720 on a bar
  Vector2 window;          // window points, origin top left
  bool onStage = true;     // false when the point is on a letterbox bar
  float pressure = 0.0f;   // 0 for the mouse; a touch device's report otherwise
  float maxPressure = 1.0f;
  int touchesDown = 0;     // touches held after this event
};

struct WheelEvent {
  Vector2 delta;  // notches; positive y is away from the user (scrolling up)
  Vector2 stage;  // where the mouse was
};

struct KeyEvent {
  Key key = Key::Unknown;
  KeyModifiers modifiers;
  bool repeat = false;  // sent again because the key is held
};

struct ResizeEvent {
  int width = 0;   // window points
  int height = 0;
  int drawableWidth = 0;  // pixels (differs from points on high-density displays)
  int drawableHeight = 0;
  friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

// One report; only the member of its kind is meaningful.
struct PlatformEvent {
  PlatformEvent() = default;
  explicit PlatformEvent(PlatformEventKind eventKind) : kind(eventKind) {}

  PlatformEventKind kind = PlatformEventKind::PointerMove;
  PointerEvent pointer;
  WheelEvent wheel;
  KeyEvent key;
  ResizeEvent resize;
};

}  // namespace Engine
