// The pointers held right now, kept from the frame's events: what game code polls every frame
// (is the primary pointer held, the first touch's pressure against its maximum) as opposed to
// the events it reacts to once.
#pragma once

#include <vector>

#include "engine/platform/platform_event.h"

namespace Engine {

struct TouchPoint {
  int pointerId = 0;
  Vector2 stage;
  float pressure = 0.0f;
  float maxPressure = 1.0f;
  bool direct = true;
  bool primary = false;
};

class InputState {
 public:
  void Apply(const PlatformEvent& event);

  // Touches down, in the order they went down: the first touch is Touches()[0].
  const std::vector<TouchPoint>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The left mouse button or the primary touch is down.
  bool PrimaryHeld() const { return mouseHeld_ || primaryTouchHeld_; }
  bool MouseHeld() const { return mouseHeld_; }
  // Where the primary pointer was last seen, in stage units.
  Vector2 PrimaryPosition() const { return primaryPosition_; }
  // Forgets every held pointer: the window lost focus, so their releases will not arrive.
  void ReleaseAll();

 private:
  void ApplyTouch(const PlatformEvent& event);
  void ApplyMouse(const PlatformEvent& event);

  std::vector<TouchPoint> touches_;
  bool mouseHeld_ = false;
  bool primaryTouchHeld_ = false;
  Vector2 primaryPosition_;
};

}  // namespace Engine
