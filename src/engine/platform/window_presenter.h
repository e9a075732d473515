// Puts the drawn back buffer on the screen, copying only the changed rectangle where the
// window system allows: GLX's sub-buffer copy on X11 (the back buffer is then never swapped,
// so it keeps its pixels), or a plain swap of a back buffer EGL was asked to keep. A text
// reveal then sends a few letters to the display server instead of the whole window.
#pragma once

#include "engine/render/render_types.h"

struct SDL_Window;

namespace Engine {

class WindowPresenter {
 public:
  // Needs the window's GL context current. `width` x `height`: the window's drawable pixels.
  WindowPresenter(SDL_Window* window, bool headless, int width, int height);

  // Whether the back buffer still holds the previous frame when the next one starts.
  bool BackBufferPreserved() const { return preserved_; }
  // Shows the back buffer; `changed` (window pixels, origin top left) is all that differs
  // from what the window shows now.
  void Present(const Render::RectI& changed);
  void PresentAll();
  // The window has a new size (drawable pixels, as the window system has it): the next frame
  // is drawn and presented in full.
  void WindowResized(int width, int height);
  const char* Method() const;

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);

  bool UseCopySubBuffer();
  bool PreserveEglBackBuffer();

  SDL_Window* window_;
  bool preserved_ = false;
  CopySubBuffer copySubBuffer_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  // The size the GL library was last shown by a full swap: the back buffer a sub-buffer copy
  // reads from has this size, whatever SDL says the window's size is by now.
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
};

}  // namespace Engine
