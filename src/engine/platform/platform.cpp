#include "engine/platform/platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/sdl_event_translator.h"
#include "engine/platform/sdl_haptics.h"
#include "engine/platform/window_presenter.h"
#include "engine/platform/x11_window.h"

namespace Engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
std::atomic<bool> platformOpen{false};

// Must run before SDL starts its video subsystem, because the driver is chosen then.
void SetHints(bool headless) {
  // Touches come as touches and the mouse as the mouse: the copies SDL can make of each
  // would deliver every press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (headless) {
    // Override whatever the environment says: a headless run must never reach for a display
    // or a sound card.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
}

// Mesa's software rasteriser starts a thread per core, and every draw wakes them all: a 2D stage
// redraws a few letters most frames, and four threads still draw its full-window fades within a
// frame. Set before the GL library reads it, when the window's display is opened; a value the
// user set stands.
constexpr unsigned kSoftwareRasteriserThreads = 4;

void LimitSoftwareRasteriserThreads() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kSoftwareRasteriserThreads)).c_str(), 0);
}

// SDL reads these attributes when it creates the window and the context, so they have to be set
// before both.
void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  // The stage is drawn without depth or stencil, whether in the window or in a texture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

Platform::OpenResult Platform::Open(const PlatformOptions& options) {
  if (platformOpen.exchange(true)) return {nullptr, "a platform is already open"};
  SetHints(options.headless);
  // Headless runs keep every core: they draw as fast as they can, and nothing waits idle.
  if (!options.headless) LimitSoftwareRasteriserThreads();
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    platformOpen = false;
    return {nullptr, std::string("cannot start SDL video: ") + SDL_GetError()};
  }
  // With no display SDL takes its offscreen driver: a window there is seen by no one and gets no
  // input, so it is refused, and the caller can run headless instead.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options.headless && driver && std::string_view(driver) == "offscreen") {
    SDL_QuitSubSystem(kSubsystems);
    platformOpen = false;
    return {nullptr, "no display to show a window on"};
  }
  std::unique_ptr<Platform> platform(new Platform());
  platform->headless_ = options.headless;
  std::string error;
  if (!platform->CreateWindowAndContext(options, error)) return {nullptr, error};
  // A rumble device is a bonus: without the subsystem there simply are no impacts.
  if (options.headless || SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    platform->haptics_ = std::make_unique<NoHaptics>();
  } else {
    platform->haptics_ = std::make_unique<SdlHaptics>();
  }
  platform->translator_ = std::make_unique<SdlEventTranslator>();
  platform->translator_->SetWindowSize(platform->size_.width, platform->size_.height);
  platform->SetDisplaySleepAllowed(false);
  // After the translator: a switch that is refused or fails leaves a log line and a window.
  if (options.fullscreen) platform->SetFullscreen(true);
  return {std::move(platform), ""};
}

bool Platform::CreateWindowAndContext(const PlatformOptions& options, std::string& error) {
  SetContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.headless || options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (!options.headless) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  if (!options.headless) x11_ = X11Window::Of(window_);
  // The server's word on the window's size comes with its events (ConfigureNotify).
  if (x11_ != nullptr) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  size_ = Measure();
  presenter_ = std::make_unique<WindowPresenter>(window_, options.headless, size_.drawableWidth, size_.drawableHeight);
  // Without a display to wait for, a swap interval only costs time.
  SDL_GL_SetSwapInterval(options.vsync && !options.headless ? 1 : 0);
  return true;
}

Platform::~Platform() {
  haptics_.reset();
  presenter_.reset();
  x11_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (SDL_WasInit(SDL_INIT_HAPTIC) != 0) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  SDL_EnableScreenSaver();
  SDL_QuitSubSystem(kSubsystems);
  platformOpen = false;
}

void Platform::PollEvents() {
  events_.clear();

  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Translate(event);
}

void Platform::Translate(const SDL_Event& event) {
  const std::size_t first = events_.size();
  std::optional<WindowSize> configured;
  if (event.type == SDL_SYSWMEVENT) {
    if (x11_ != nullptr) configured = x11_->Resized(*event.syswm.msg);
    if (!configured) return;
    events_.push_back(PlatformEvent{PlatformEventKind::Resize});
  } else if (translator_->Translate(event, events_) == SdlEventTranslator::Action::ToggleFullscreen) {
    SetFullscreen(!fullscreen_);
  }
  std::size_t kept = first;
  for (std::size_t i = first; i < events_.size(); ++i) {
    PlatformEvent translated = events_[i];
    // SDL's word on a size is what it asked for; the window may not have it (yet).
    if (translated.kind == PlatformEventKind::Resize && !TakeSize(translated.resize, configured)) continue;
    if (translated.kind == PlatformEventKind::Quit) quitRequested_ = true;
    input_.Apply(translated);
    events_[kept++] = translated;
  }
  events_.resize(kept);
}

ResizeEvent Platform::Measure() const {
  if (x11_ != nullptr) {
    const WindowSize size = x11_->Size();
    return ResizeEvent{size.width, size.height, size.width, size.height};
  }
  ResizeEvent size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  SDL_GL_GetDrawableSize(window_, &size.drawableWidth, &size.drawableHeight);
  return size;
}

bool Platform::TakeSize(ResizeEvent& resize, std::optional<WindowSize> configured) {
  const ResizeEvent measured = configured ? ResizeEvent{configured->width, configured->height, configured->width,
                                                        configured->height}
                                          : Measure();
  if (measured == size_) return false;
  size_ = measured;
  translator_->SetWindowSize(size_.width, size_.height);
  presenter_->WindowResized(size_.drawableWidth, size_.drawableHeight);
  resize = size_;
  return true;
}

void Platform::SwapBuffers() { presenter_->PresentAll(); }

void Platform::SwapBuffers(const Render::RectI& changed) { presenter_->Present(changed); }

bool Platform::BackBufferPreserved() const { return presenter_->BackBufferPreserved(); }

const char* Platform::PresentMethod() const { return presenter_->Method(); }

WindowSize Platform::Size() const { return WindowSize{size_.width, size_.height}; }

WindowSize Platform::DrawableSize() const { return WindowSize{size_.drawableWidth, size_.drawableHeight}; }

Render::RectI Platform::SafeArea() const {
  const WindowSize drawable = DrawableSize();
  return Render::RectI{0, 0, drawable.width, drawable.height};
}

const Render::Letterbox& Platform::Letterbox() const { return translator_->Letterbox(); }

void Platform::SetSize(int width, int height) {
  if (headless_ || fullscreen_) return;  // an offscreen surface keeps the size it was made with
  // The letterbox follows later, when the resulting size event is polled.
  SDL_SetWindowSize(window_, width, height);
}

void Platform::Show() {
  if (!headless_) SDL_ShowWindow(window_);
}

void Platform::SetFullscreen(bool fullscreen) {
  if (headless_ || fullscreen == fullscreen_) return;
  // Without a window manager SDL would report the screen's size for a window that keeps its
  // own, and the stage would be drawn for a screen it is not on.
  if (fullscreen && x11_ != nullptr && !x11_->FullscreenManaged()) {
    Log::Warning("fullscreen refused: no window manager on this display makes windows fullscreen");
    return;
  }
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

void Platform::SetDisplaySleepAllowed(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

std::string Platform::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL returns null while no video driver is running, and a std::string must not be built from
  // null.
  return driver != nullptr ? driver : "";
}

}  // namespace Engine
