/*
 * Turns SDL events into PlatformEvents appended to the caller's list. Translate picks a handler by
 * event type; a fullscreen shortcut adds no event and is returned as an action for the caller to
 * carry out. Pointer events are placed on the stage through a letterbox that follows the window
 * size. Between calls the translator remembers the fingers that are down, which of them is
 * primary, the last mouse position and the shortcut keys whose release is still to come, so events
 * must be fed in order.
 */
#include "engine/platform/sdl_event_translator.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace Engine {

namespace {

PointerButton ButtonFromSdl(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return PointerButton::Left;
    case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
    case SDL_BUTTON_RIGHT: return PointerButton::Right;
    // Side buttons still produce press and release events, but with no button named.
    default: return PointerButton::None;
  }
}

KeyModifiers ModifiersFromSdl(std::uint16_t mod) {
  // Each SDL mask covers the left and the right key, so either one sets the flag.
  return KeyModifiers{(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0};
}

// F11 counts with or without modifiers; Enter, on the main block or the keypad, only with Alt.
bool IsFullscreenShortcut(const SDL_Keysym& keysym) {
  if (keysym.sym == SDLK_F11) return true;
  const bool enter = keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER;
  return enter && (keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

Key KeyFromSdl(SDL_Keycode code) {
  // Letters, digits and F1 to F12 are consecutive in SDL's codes and in Key, so an offset is
  // enough: SDLK_c is 2 past SDLK_a, and Key::A + 2 is Key::C. Reordering those runs in Key would
  // break this.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_BACKQUOTE: return Key::Backquote;
    default: return Key::Unknown;
  }
}

void SdlEventTranslator::SetWindowSize(int width, int height) { letterbox_ = Render::Letterbox(width, height); }

SdlEventTranslator::Action SdlEventTranslator::Translate(const SDL_Event& event, std::vector<PlatformEvent>& out) {
  switch (event.type) {
    case SDL_QUIT: out.push_back(PlatformEvent{PlatformEventKind::Quit}); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key, out);
    case SDL_WINDOWEVENT: TranslateWindow(event.window, out); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateMouseButton(event.button, out); break;
    case SDL_MOUSEMOTION: TranslateMouseMotion(event.motion, out); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel, out); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: TranslateFinger(event.tfinger, out); break;
    default: break;
  }
  return Action::None;
}

SdlEventTranslator::Action SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& event,
                                                            std::vector<PlatformEvent>& out) {
  const SDL_Keycode code = event.keysym.sym;
  const auto swallowed = std::find(swallowedKeys_.begin(), swallowedKeys_.end(), code);
  // The game never saw this key go down, so it must not see it come up. Only the key code is
  // compared, because Alt may be let go before Enter.
  if (event.type == SDL_KEYUP && swallowed != swallowedKeys_.end()) {
    swallowedKeys_.erase(swallowed);
    return Action::None;
  }
  if (event.type == SDL_KEYDOWN && IsFullscreenShortcut(event.keysym)) {
    // Repeats arrive while the key is held; a second entry would outlast the release and swallow a
    // later one.
    if (swallowed == swallowedKeys_.end()) swallowedKeys_.push_back(code);
    // Holding F11 switches once, not with every repeat.
    return event.repeat != 0 ? Action::None : Action::ToggleFullscreen;
  }
  PlatformEvent translated{event.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp};
  // A key without a mapping is still reported, as Key::Unknown.
  translated.key = KeyEvent{KeyFromSdl(code), ModifiersFromSdl(event.keysym.mod), event.repeat != 0};
  out.push_back(translated);
  return Action::None;
}

void SdlEventTranslator::TranslateWindow(const SDL_WindowEvent& event, std::vector<PlatformEvent>& out) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Updated first, so that pointer events after this one are placed by the new size.
      SetWindowSize(event.data1, event.data2);
      PlatformEvent resized{PlatformEventKind::Resize};
      // The SDL event carries window points only; Platform::Translate replaces the last two values
      // with the real pixel size.
      resized.resize = ResizeEvent{event.data1, event.data2, event.data1, event.data2};
      out.push_back(resized);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED: out.push_back(PlatformEvent{PlatformEventKind::Exposed}); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(PlatformEvent{PlatformEventKind::FocusGained}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases of what is held now go to another window; start the next press afresh.
      fingers_.clear();
      // No pointer has id -1: the mouse is 0 and touches start at 1.
      primaryPointerId_ = -1;
      out.push_back(PlatformEvent{PlatformEventKind::FocusLost});
      break;
    default: break;
  }
}

PointerEvent SdlEventTranslator::PlacePointer(PointerEvent pointer, Vector2 window) const {
  pointer.window = window;
  pointer.stage = letterbox_.WindowToStage(window);
  pointer.onStage = letterbox_.Contains(window);
  return pointer;
}

PointerEvent SdlEventTranslator::MousePointer(int x, int y) const {
  // The defaults already describe the mouse: pointer 0, primary, not a touch, no button, no
  // pressure.
  PointerEvent pointer;
  pointer.touchesDown = static_cast<int>(fingers_.size());
  return PlacePointer(pointer, Vector2{static_cast<float>(x), static_cast<float>(y)});
}

void SdlEventTranslator::TranslateMouseButton(const SDL_MouseButtonEvent& event, std::vector<PlatformEvent>& out) {
  // Touches arrive as touches; their mouse copies would press everything twice.
  if (event.which == SDL_TOUCH_MOUSEID) return;
  mouseWindow_ = Vector2{static_cast<float>(event.x), static_cast<float>(event.y)};
  PlatformEvent translated{event.type == SDL_MOUSEBUTTONDOWN ? PlatformEventKind::PointerDown
                                                             : PlatformEventKind::PointerUp};
  translated.pointer = MousePointer(event.x, event.y);
  translated.pointer.button = ButtonFromSdl(event.button);
  out.push_back(translated);
}

void SdlEventTranslator::TranslateMouseMotion(const SDL_MouseMotionEvent& event, std::vector<PlatformEvent>& out) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  // Kept for the wheel, whose events are placed where the mouse was last seen.
  mouseWindow_ = Vector2{static_cast<float>(event.x), static_cast<float>(event.y)};
  PlatformEvent translated{PlatformEventKind::PointerMove};
  translated.pointer = MousePointer(event.x, event.y);
  out.push_back(translated);
}

void SdlEventTranslator::TranslateWheel(const SDL_MouseWheelEvent& event, std::vector<PlatformEvent>& out) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  // With flipped scrolling SDL reports the opposite sign; a preciseY of -1 then becomes +1, which
  // again means away from the user.
  const float sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  PlatformEvent translated{PlatformEventKind::Wheel};
  translated.wheel = WheelEvent{Vector2{event.preciseX * sign, event.preciseY * sign},
                                letterbox_.WindowToStage(mouseWindow_)};
  out.push_back(translated);
}

// Finds the lowest number not in use: with 1 and 3 held it gives 2. The search ends because only
// finitely many fingers are held.
int SdlEventTranslator::FreePointerId() const {
  for (int id = 1;; ++id) {
    const bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; });
    if (!used) return id;
  }
}

void SdlEventTranslator::TranslateFinger(const SDL_TouchFingerEvent& event, std::vector<PlatformEvent>& out) {
  auto found = std::find_if(fingers_.begin(), fingers_.end(),
                            [&](const Finger& finger) { return finger.fingerId == event.fingerId; });
  PlatformEvent translated{PlatformEventKind::PointerMove};
  if (event.type == SDL_FINGERDOWN) {
    translated.kind = PlatformEventKind::PointerDown;
    if (found == fingers_.end()) {
      const int pointerId = FreePointerId();
      // Only a finger that lands while no other is down becomes primary. If 1 and 2 are down and 1
      // lifts, 2 does not take over, and a new finger reusing number 1 is not primary either.
      if (fingers_.empty()) primaryPointerId_ = pointerId;
      fingers_.push_back(Finger{event.fingerId, pointerId});
      found = fingers_.end() - 1;
    }
  } else if (found == fingers_.end()) {
    return;  // began before we were listening
  }
  // Copied now, since the erase below invalidates the iterator.
  const int pointerId = found->pointerId;
  if (event.type == SDL_FINGERUP) {
    translated.kind = PlatformEventKind::PointerUp;
    fingers_.erase(found);
  }
  // SDL looks the device up through its video driver, which is not there before SDL_Init.
  const SDL_TouchDeviceType device =
      SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetTouchDeviceType(event.touchId) : SDL_TOUCH_DEVICE_DIRECT;
  PointerEvent pointer;
  pointer.pointerId = pointerId;
  pointer.primary = pointerId == primaryPointerId_;
  pointer.touch = true;
  // Any other answer, including an unknown device type, counts as a finger on the screen.
  pointer.directTouch = device != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && device != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
  pointer.button = PointerButton::Left;
  pointer.pressure = event.pressure;
  pointer.maxPressure = 1.0f;  // SDL scales every device's pressure to 0..1
  // Counted after the erase above, so a release no longer includes its own finger.
  pointer.touchesDown = static_cast<int>(fingers_.size());
  // SDL gives finger positions as fractions of the window: x = 0.25 in a window 1280 points wide
  // is 320.
  const Vector2 window{event.x * static_cast<float>(letterbox_.WindowWidth()),
                       event.y * static_cast<float>(letterbox_.WindowHeight())};
  translated.pointer = PlacePointer(pointer, window);
  // Cleared only after the release was marked primary. Left in place, the number would make the
  // next finger that reuses it primary even with others still down.
  if (translated.kind == PlatformEventKind::PointerUp && pointer.primary) primaryPointerId_ = -1;
  out.push_back(translated);
}

}  // namespace Engine
