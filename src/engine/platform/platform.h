// The window, its GL ES 3.0 context and the input devices. The app opens one Platform, reads
// the frame's events once per frame, and swaps after drawing; nothing above the engine sees
// SDL. Headless runs get the same context offscreen (Mesa through EGL) with no display at all.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/i_haptics.h"
#include "engine/platform/input_state.h"
#include "engine/platform/platform_event.h"
#include "engine/render/letterbox.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class SdlEventTranslator;
class WindowPresenter;
class X11Window;

struct PlatformOptions {
  // Offscreen: no window on any display and no sound device; the window keeps its first size.
  bool headless = false;
  std::string title = "advplay";
  int width = 1280;  // window points
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // windowed, but not shown until Show()
  bool vsync = true;    // ignored headless: there nothing waits for a display
};

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class Platform {
 public:
  struct OpenResult {
    std::unique_ptr<Platform> platform;  // none when the window or context could not be made
    std::string error;
  };
  // One platform at a time; its GL context is current on the calling thread afterwards.
  static OpenResult Open(const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Collects what happened since the previous call; the previous frame's events are dropped.
  void PollEvents();
  const std::vector<PlatformEvent>& Events() const { return events_; }
  const InputState& Input() const { return input_; }
  // Shows the frame drawn into the back buffer. With `changed` (drawable pixels, origin top
  // left), only that part of the window differs from what it shows, and only it may be sent.
  void SwapBuffers();
  void SwapBuffers(const Render::RectI& changed);

  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  bool Headless() const { return headless_; }
  WindowSize Size() const;          // points: where pointer coordinates live
  WindowSize DrawableSize() const;  // pixels: what the renderer draws into
  // The part of the screen not covered by notches or rounded corners, in drawable pixels,
  // origin top left; the whole window on a desktop.
  Render::RectI SafeArea() const;
  // Where the stage sits in the window, in points.
  const Render::Letterbox& Letterbox() const;
  void SetSize(int width, int height);  // windowed only
  void Show();

  bool Fullscreen() const { return fullscreen_; }
  // A switch that cannot be made (no window manager to make it, or SDL fails) is logged, and
  // the window stays as it is.
  void SetFullscreen(bool fullscreen);
  // Off while a game plays (the player reads without touching anything); menus may allow it.
  void SetDisplaySleepAllowed(bool allowed);

  // Whether the back buffer keeps its pixels from one frame to the next, so that a frame may
  // redraw only what changed in it.
  bool BackBufferPreserved() const;
  // How frames reach the screen ("copy-sub-buffer", "swap-preserved", "swap"), for logs.
  const char* PresentMethod() const;

  IHaptics& Haptics() { return *haptics_; }
  // SDL's window, for the few platform-level users that need it (a debug overlay's backend,
  // test tools reading the screen); game code has no business with it.
  SDL_Window* NativeWindow() const { return window_; }
  // The name of SDL's video driver in use ("x11", "wayland", "offscreen").
  std::string VideoDriver() const;

 private:
  Platform() = default;
  bool CreateWindowAndContext(const PlatformOptions& options, std::string& error);
  void Translate(const SDL_Event& event);
  // The window's size now, as the window system has it.
  ResizeEvent Measure() const;
  // Takes the window's size (`configured`, else measured) for the one in force; false when it
  // is the one in force already. Fills `resize` with it.
  bool TakeSize(ResizeEvent& resize, std::optional<WindowSize> configured);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool headless_ = false;
  bool fullscreen_ = false;
  bool quitRequested_ = false;
  std::unique_ptr<SdlEventTranslator> translator_;
  std::unique_ptr<IHaptics> haptics_;
  std::unique_ptr<WindowPresenter> presenter_;
  std::unique_ptr<X11Window> x11_;  // on an X server only
  ResizeEvent size_;                // the window's size in force: points and drawable pixels
  std::vector<PlatformEvent> events_;
  InputState input_;
};

}  // namespace Engine
