/*
 * Sends pointer and wheel events to the forwarded screen when one is set, and otherwise to the
 * canvas. Keys are offered to the navigator first; those it leaves reach the forwarded screen, and
 * without one they end here.
 */
#include "shell/shell_input.h"

#include "engine/ui/canvas.h"
#include "engine/ui/i_screen_input.h"

void ShellInput::PointerDown(int pointerId, Engine::Vector2 at, float pressure) {
  if (screen_) {
    screen_->PointerDown(pointerId, at, pressure);
  } else {
    canvas_.PointerDown(pointerId, at, pressure);
  }
}

void ShellInput::PointerMove(int pointerId, Engine::Vector2 at, float pressure) {
  // Told of each move whichever way it goes on, so that the highlight follows the mouse.
  navigator_.OnPointerMove(at);
  if (screen_) {
    screen_->PointerMove(pointerId, at, pressure);
  } else {
    canvas_.PointerMove(pointerId, at, pressure);
  }
}

void ShellInput::PointerUp(int pointerId, Engine::Vector2 at, bool mayTap) {
  if (screen_) {
    screen_->PointerUp(pointerId, at, mayTap);
  } else {
    canvas_.PointerUp(pointerId, at);
  }
}

void ShellInput::Wheel(Engine::Vector2 at, Engine::Vector2 delta) {
  if (screen_) {
    screen_->Wheel(at, delta);
  } else {
    canvas_.Scroll(at, delta);
  }
}

bool ShellInput::KeyDown(Engine::Key key, Engine::KeyModifiers modifiers) {
  if (navigator_.OnKey(key, modifiers)) return true;
  if (screen_) screen_->KeyDown(key);
  // False even when the screen was given the key: the result speaks for the navigation alone.
  return false;
}

void ShellInput::KeyUp(Engine::Key key) {
  if (screen_) screen_->KeyUp(key);
}
