// What a screen that code puts together does with the player's pointer, wheel and keys, once
// the navigation of the screens on top has passed them over: the game screen's own input. The
// positions are stage units (origin top left, y down).
#pragma once

#include "engine/core/key.h"
#include "engine/core/vector2.h"

namespace Engine::UI {

class IScreenInput {
 public:
  virtual ~IScreenInput() = default;
  // `pressure` is a fraction of the device's maximum.
  virtual void PointerDown(int pointerId, Vector2 at, float pressure) = 0;
  virtual void PointerMove(int pointerId, Vector2 at, float pressure) = 0;
  // `mayTap` false: a lift that taps nothing (a letterbox bar, the mouse's right button).
  virtual void PointerUp(int pointerId, Vector2 at, bool mayTap) = 0;
  virtual void Wheel(Vector2 at, Vector2 delta) = 0;
  virtual void KeyDown(Key key) = 0;
  virtual void KeyUp(Key key) = 0;
};

}  // namespace Engine::UI
