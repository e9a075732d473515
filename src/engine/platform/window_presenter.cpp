#include "engine/platform/window_presenter.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstring>

namespace Engine {

namespace {

using QueryExtensions = const char* (*)(void* display, int screen);

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window, bool headless) : window_(window) {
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
  if (changed.width <= 0 || changed.height <= 0) return;
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // GLX counts rows from the bottom.
  copySubBuffer_(display_, drawable_, changed.x, height - changed.y - changed.height, changed.width, changed.height);
}

void WindowPresenter::WindowResized() {
  // The GL library learns a new window size on a swap only: without one, the next frame
  // would be drawn into a back buffer of the old size, and the sub-buffer copies would
  // address the old window. The renderer redraws the whole window after a resize anyway.
  if (copySubBuffer_ != nullptr) SDL_GL_SwapWindow(window_);
}

void WindowPresenter::PresentAll() {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  Present(Render::RectI{0, 0, width, height});
}

const char* WindowPresenter::Method() const {
  if (copySubBuffer_ != nullptr) return "copy-sub-buffer";
  return preserved_ ? "swap-preserved" : "swap";
}

}  // namespace Engine
