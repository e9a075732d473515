// The player's pointer, wheel and keys on one path to every open screen, from the window and the
// input file alike. The shell's screens are worked by keys as well as by pointer: the arrows and
// Tab move between their buttons, Enter or Space press, Escape goes back, and the mouse
// highlights the button it is over. What that navigation does not use goes on to the game
// screen while one is open; pointers reach the canvas in any case.
#pragma once

#include "engine/core/key.h"
#include "engine/core/vector2.h"
#include "engine/ui/navigator.h"

namespace Engine::UI {
class Canvas;
class IScreenInput;
}  // namespace Engine::UI

class ShellInput {
 public:
  explicit ShellInput(Engine::UI::Canvas& canvas) : canvas_(canvas), navigator_(canvas) {}
  ShellInput(const ShellInput&) = delete;
  ShellInput& operator=(const ShellInput&) = delete;

  // Where the shell's screens push the part of the canvas that the keys work on.
  Engine::UI::Navigator& Navigator() { return navigator_; }

  // The screen that takes what the navigation leaves (the game screen), or null: the canvas alone.
  void Forward(Engine::UI::IScreenInput* screen) { screen_ = screen; }
  Engine::UI::IScreenInput* Forwarded() const { return screen_; }

  // Positions in stage units; `pressure` a fraction of the device's maximum. `mayTap` false: a
  // lift that taps nothing on the game's stage (a letterbox bar, the mouse's right button).
  void PointerDown(int pointerId, Engine::Vector2 at, float pressure = 0);
  void PointerMove(int pointerId, Engine::Vector2 at, float pressure = 0);
  void PointerUp(int pointerId, Engine::Vector2 at, bool mayTap = true);
  void Wheel(Engine::Vector2 at, Engine::Vector2 delta);
  // True when the navigation used the key; otherwise it went on to the game screen, if any.
  bool KeyDown(Engine::Key key, Engine::KeyModifiers modifiers = {});
  // Always the game screen's: a key held since before a screen opened is let go there.
  void KeyUp(Engine::Key key);

 private:
  Engine::UI::Canvas& canvas_;
  Engine::UI::Navigator navigator_;
  Engine::UI::IScreenInput* screen_ = nullptr;
};
