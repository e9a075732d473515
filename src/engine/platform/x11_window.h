// What SDL does not get right about a window on an X server. SDL takes a fullscreen switch for
// done the moment it asks for it: it reports the screen's size at once, whether or not a window
// manager is there to carry the switch out, and says nothing when the window really changes
// size later. And Xlib's own error handler ends the process on any protocol error. This class
// asks the server itself, and turns X errors into log lines.
#pragma once

#include <memory>
#include <optional>

#include "engine/platform/platform.h"

struct SDL_SysWMmsg;

namespace Engine {

class X11Window {
 public:
  // None unless `window` is on an X server. Installs the logging error handler while it lives.
  static std::unique_ptr<X11Window> Of(SDL_Window* window);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // The window's size as the server has it, in pixels (which are its points on X11).
  WindowSize Size() const;
  // The window's new size when `message` (an SDL_SYSWMEVENT's) says it changed.
  std::optional<WindowSize> Resized(const SDL_SysWMmsg& message) const;
  // Whether a running window manager says it can make a window fullscreen; without one, asking
  // changes nothing on the screen.
  bool FullscreenManaged() const;

 private:
  X11Window(void* display, unsigned long window);

  void* display_;
  unsigned long window_;
  void* previousHandler_ = nullptr;
};

}  // namespace Engine
