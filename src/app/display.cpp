#include "app/display.h"

#include <fstream>
#include <future>
#include <utility>

#include "app/process_clock.h"
#include "app/texture_use.h"
#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/image/png_encoder.h"

namespace App {

Display::OpenResult Display::Open(bool headless, const std::string& font, const std::string& title) {
  // Finding the fonts (fontconfig reads its whole configuration) needs no window: it is done
  // while the window and its GL context are made. Only paths are looked up there; nothing
  // there logs.
  std::future<std::vector<std::string>> fontPaths =
      std::async(std::launch::async, [font] { return Engine::Text::FontSet::PathsFor(font); });
  Engine::PlatformOptions options;
  options.headless = headless;
  if (!title.empty()) options.title = title;
  auto opened = Engine::Platform::Open(options);
  if (!opened.platform) return {nullptr, opened.error};
  ProcessClock::Mark("window and GL context made");
  std::unique_ptr<Display> display(new Display());
  display->platform_ = std::move(opened.platform);
  const Engine::WindowSize drawable = display->platform_->DrawableSize();
  // Offscreen, pictures are read from the stage alone: it stays a texture of its own there.
  Engine::Render::GlRendererOptions rendererOptions;
  rendererOptions.stageInWindow = !headless;
  auto created = Engine::Render::GlRenderer::Create(drawable.width, drawable.height, rendererOptions);
  if (!created.renderer) return {nullptr, created.error};
  display->renderer_ = std::move(created.renderer);
  display->renderer_->SetBackBufferPreserved(display->platform_->BackBufferPreserved());
  ProcessClock::Mark("renderer made");
  display->textures_ = std::make_unique<ResourceTextureProvider>(*display->renderer_);
  // What the canvas holds is what is in use: a new scene releases the rest.
  display->textures_->SetUsageScan([canvas = &display->canvas_](const ResourceTextureProvider::Visit& visit) {
    VisitUsedTextures(canvas->Root(), visit);
  });
  display->UseFonts(fontPaths.get());
  ProcessClock::Mark("fonts loaded");
  if (!headless) display->platform_->SetDisplaySleepAllowed(false);
  return {std::move(display), {}};
}

Display::OpenResult Display::OpenWindowOrHeadless(bool headless, const std::string& font, const std::string& title) {
  OpenResult opened = Open(headless, font, title);
  if (!opened.display && !headless) {
    Engine::Log::Info("no window (" + opened.error + "): running headless");
    opened = Open(true, font, title);
  }
  return opened;
}

// Runs before the members go in reverse order of declaration: the canvas, the text engine, the
// textures, the renderer and last the platform they all draw on.
Display::~Display() { canvas_.TextShaper(nullptr); }

void Display::UseFont(const std::string& gameFont) { UseFonts(Engine::Text::FontSet::PathsFor(gameFont)); }

void Display::UseFonts(const std::vector<std::string>& paths) {
  auto loaded = Engine::Text::FontSet::Load(paths);
  if (!loaded.fonts) {
    Engine::Log::Warning("texts are drawn as boxes: " + loaded.error);
    return;
  }
  canvas_.TextShaper(nullptr);
  text_ = std::make_unique<Engine::Text::TextEngine>(*renderer_, std::move(loaded.fonts));
  canvas_.TextShaper(text_.get());
}

void Display::Resize(int drawableWidth, int drawableHeight) {
  renderer_->SetWindowSize(drawableWidth, drawableHeight);
  // No element changed by itself, so the canvas has to be told to draw everything again.
  canvas_.InvalidateAll();
}

void Display::HandleEvents(const Listeners& listeners) {
  platform_->PollEvents();
  for (const Engine::PlatformEvent& event : platform_->Events()) {
    const Engine::PointerEvent& p = event.pointer;
    switch (event.kind) {
      case Engine::PlatformEventKind::PointerDown:
        if (listeners.pointerDown) {
          listeners.pointerDown(p);
        } else {
          canvas_.PointerDown(p.pointerId, p.stage, p.pressure);
        }
        break;
      case Engine::PlatformEventKind::PointerMove:
        if (listeners.pointerMove) {
          listeners.pointerMove(p);
        } else {
          canvas_.PointerMove(p.pointerId, p.stage, p.pressure);
        }
        break;
      case Engine::PlatformEventKind::PointerUp:
        if (listeners.pointerUp) {
          listeners.pointerUp(p);
        } else {
          canvas_.PointerUp(p.pointerId, p.stage);
        }
        break;
      case Engine::PlatformEventKind::Wheel:
        if (listeners.wheel) {
          listeners.wheel(event.wheel);
        } else {
          canvas_.Scroll(event.wheel.stage, event.wheel.delta);
        }
        break;
      case Engine::PlatformEventKind::KeyDown:
        // F11 and Alt+Enter never get here: the platform switches fullscreen itself.
        if (listeners.keyDown) listeners.keyDown(event.key);
        break;
      case Engine::PlatformEventKind::KeyUp:
        if (listeners.keyUp) listeners.keyUp(event.key);
        break;
      case Engine::PlatformEventKind::Resize:
        Resize(event.resize.drawableWidth, event.resize.drawableHeight);
        break;
      case Engine::PlatformEventKind::Exposed: renderer_->RequestPresent(); break;
      case Engine::PlatformEventKind::FocusLost:
        if (listeners.focusLost) listeners.focusLost();
        break;
      default: break;
    }
  }
}

void Display::DrawStage() {
  list_.Clear();
  canvas_.Render(list_);
  renderer_->Draw(list_);
}

void Display::Present() {
  // Offscreen, nobody sees the window's surface: pictures are read from the stage itself, and
  // the frame is carried out now, as a window's swap would, so frames do not pile up queued.
  if (platform_->Headless()) {
    renderer_->Finish();
    if (!std::exchange(drawnOnce_, true)) ProcessClock::Mark("first frame drawn");
    return;
  }
  if (presented_) presented_();
  if (renderer_->PresentPending()) {
    // Only the changed part of the window is sent on: a text reveal costs a letter, not a frame.
    const Engine::Render::RectI changed = renderer_->Present();
    platform_->SwapBuffers(changed);
    if (!std::exchange(drawnOnce_, true)) ProcessClock::Mark("first frame drawn");
  }
}

Engine::Image Display::StageImage(int width, int height) {
  Engine::Image image;
  image.width = width > 0 ? width : static_cast<int>(Engine::Render::kStageWidth);
  image.height = height > 0 ? height : static_cast<int>(Engine::Render::kStageHeight);
  image.pixels = renderer_->ReadStagePixels(image.width, image.height);
  image.premultiplied = true;
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Engine::Log::Error("screenshot: the stage could not be read back");
    return {};
  }
  return image;
}

std::vector<std::uint8_t> Display::ScreenshotPng() {
  const Engine::Image image = StageImage();
  return image.Empty() ? std::vector<std::uint8_t>{} : Engine::EncodePng(image);
}

bool Display::SaveScreenshot(const std::string& path) {
  const std::vector<std::uint8_t> png = ScreenshotPng();
  // Leaving before the file is opened keeps an older picture at this path from being truncated.
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open also ends here: the stream is then in its failed state and the write does
  // nothing.
  if (!out) {
    Engine::Log::Error("screenshot: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace App
