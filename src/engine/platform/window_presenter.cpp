#include "engine/platform/window_presenter.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

using QueryExtensions = const char* (*)(void* display, int screen);

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window, bool headless, int width, int height)
    : window_(window), bufferWidth_(width), bufferHeight_(height) {
  if (headless) {
    preserved_ = true;  // an offscreen surface has one buffer; a swap leaves it as it is
    return;
  }
  preserved_ = UseCopySubBuffer() || PreserveEglBackBuffer();
}

bool WindowPresenter::UseCopySubBuffer() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) return false;  // the context is EGL's, not GLX's
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (query == nullptr) return false;
  const char* extensions = query(info.info.x11.display, DefaultScreen(info.info.x11.display));
  if (extensions == nullptr || std::strstr(extensions, "GLX_MESA_copy_sub_buffer") == nullptr) return false;
  copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  display_ = info.info.x11.display;
  drawable_ = info.info.x11.window;
  return copySubBuffer_ != nullptr;
#else
  return false;
#endif
}

bool WindowPresenter::PreserveEglBackBuffer() {
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
  if (eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) != EGL_TRUE) return false;
  EGLint behaviour = 0;
  return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
         behaviour == EGL_BUFFER_PRESERVED;
}

void WindowPresenter::Present(const Render::RectI& changed) {
  if (copySubBuffer_ == nullptr) {
    SDL_GL_SwapWindow(window_);
    return;
  }
  // A rectangle beyond the back buffer is refused by the server (BadValue), which Xlib's
  // default answer to makes the end of the process.
  const int left = std::max(changed.x, 0);
  const int top = std::max(changed.y, 0);
  const int right = std::min(changed.x + changed.width, bufferWidth_);
  const int bottom = std::min(changed.y + changed.height, bufferHeight_);
  if (right <= left || bottom <= top) return;
  // GLX counts rows from the bottom.
  copySubBuffer_(display_, drawable_, left, bufferHeight_ - bottom, right - left, bottom - top);
}

void WindowPresenter::WindowResized(int width, int height) {
  bufferWidth_ = width;
  bufferHeight_ = height;
  // The GL library learns a new window size on a swap only: without one, the next frame
  // would be drawn into a back buffer of the old size, and the sub-buffer copies would
  // address the old window. The renderer redraws the whole window after a resize anyway.
  if (copySubBuffer_ != nullptr) SDL_GL_SwapWindow(window_);
}

void WindowPresenter::PresentAll() { Present(Render::RectI{0, 0, bufferWidth_, bufferHeight_}); }

const char* WindowPresenter::Method() const {
  if (copySubBuffer_ != nullptr) return "copy-sub-buffer";
  return preserved_ ? "swap-preserved" : "swap";
}

}  // namespace Engine
