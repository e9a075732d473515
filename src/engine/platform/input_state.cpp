/*
 * Folds pointer events into what is held now. Apply sends each one to the touch list or the mouse
 * flag, and a loss of focus clears both. Events must come in the order they happened, since a
 * touch's moves count only after its press.
 */
#include "engine/platform/input_state.h"

#include <algorithm>

namespace Engine {

void InputState::Apply(const PlatformEvent& event) {
  switch (event.kind) {
    case PlatformEventKind::PointerDown:
    case PlatformEventKind::PointerMove:
    case PlatformEventKind::PointerUp:
      if (event.pointer.touch) {
        ApplyTouch(event);
      } else {
        ApplyMouse(event);
      }
      // Moves and releases set this too, so the position outlives the press; ReleaseAll leaves it
      // alone.
      if (event.pointer.primary) primaryPosition_ = event.pointer.stage;
      break;
    case PlatformEventKind::FocusLost:
      ReleaseAll();
      break;
    default:
      break;
  }
}

void InputState::ReleaseAll() {
  touches_.clear();
  mouseHeld_ = false;
  primaryTouchHeld_ = false;
}

void InputState::ApplyTouch(const PlatformEvent& event) {
  const PointerEvent& pointer = event.pointer;
  auto found = std::find_if(touches_.begin(), touches_.end(),
                            [&](const TouchPoint& touch) { return touch.pointerId == pointer.pointerId; });
  if (event.kind == PlatformEventKind::PointerUp) {
    // Erasing keeps the others in order: when the first of touches 1, 2, 3 lifts, 2 becomes
    // Touches()[0].
    if (found != touches_.end()) touches_.erase(found);
    if (pointer.primary) primaryTouchHeld_ = false;
    return;
  }
  if (found == touches_.end()) {
    // A move of a touch whose down we never saw (it began before the window had focus) is not
    // a held touch.
    if (event.kind != PlatformEventKind::PointerDown) return;
    touches_.push_back(TouchPoint{});
    // push_back may have moved the vector's storage, so the old iterator is no longer usable.
    found = touches_.end() - 1;
  }
  *found = TouchPoint{pointer.pointerId, pointer.stage,       pointer.pressure,
                      pointer.maxPressure, pointer.directTouch, pointer.primary};
  if (pointer.primary && event.kind == PlatformEventKind::PointerDown) primaryTouchHeld_ = true;
}

void InputState::ApplyMouse(const PlatformEvent& event) {
  if (event.pointer.button != PointerButton::Left) return;
  if (event.kind == PlatformEventKind::PointerDown) mouseHeld_ = true;
  if (event.kind == PlatformEventKind::PointerUp) mouseHeld_ = false;
}

}  // namespace Engine
