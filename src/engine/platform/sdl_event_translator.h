// Turns SDL's events into the engine's: mouse and touch into pointers in stage units, keys into
// Engine::Key, window changes into resize and expose reports. Private to the platform library;
// it is the one place besides Platform that knows SDL's event layout.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/platform/platform_event.h"
#include "engine/render/letterbox.h"

namespace Engine {

class SdlEventTranslator {
 public:
  // What the caller has to do itself for an event that is not passed on to the game.
  enum class Action { None, ToggleFullscreen };

  // The window's size in points: where pointers land on the stage.
  void SetWindowSize(int width, int height);
  const Render::Letterbox& Letterbox() const { return letterbox_; }

  Action Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);

 private:
  struct Finger {
    SDL_FingerID fingerId = 0;
    int pointerId = 0;
  };

  Action TranslateKey(const SDL_KeyboardEvent& event, std::vector<PlatformEvent>& out);
  void TranslateWindow(const SDL_WindowEvent& event, std::vector<PlatformEvent>& out);
  void TranslateMouseButton(const SDL_MouseButtonEvent& event, std::vector<PlatformEvent>& out);
  void TranslateMouseMotion(const SDL_MouseMotionEvent& event, std::vector<PlatformEvent>& out);
  void TranslateWheel(const SDL_MouseWheelEvent& event, std::vector<PlatformEvent>& out);
  void TranslateFinger(const SDL_TouchFingerEvent& event, std::vector<PlatformEvent>& out);
  PointerEvent MousePointer(int x, int y) const;
  PointerEvent PlacePointer(PointerEvent pointer, Vector2 window) const;
  int FreePointerId() const;

  Render::Letterbox letterbox_;
  std::vector<Finger> fingers_;  // in the order they went down
  int primaryPointerId_ = -1;    // the touch that is primary, while it is down
  Vector2 mouseWindow_;
  // Keys whose press was taken for a window shortcut: their release is not passed on either.
  std::vector<SDL_Keycode> swallowedKeys_;
};

// The engine's key for an SDL key code; Key::Unknown for keys the game has no use for.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace Engine
