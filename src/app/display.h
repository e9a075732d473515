// What the player sees: the platform's window (or its offscreen twin), the GL ES renderer,
// the UI canvas over the stage, the textures it draws and the text engine its texts use. The app owns one Display; the frame
// loop hands it the platform's events and asks it to draw when something needs the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_texture_provider.h"
#include "engine/image/image.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render_gl/gl_renderer.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"

namespace App {

class Display {
 public:
  struct OpenResult {
    std::unique_ptr<Display> display;
    std::string error;
  };
  // A window (offscreen with `headless`) whose texts use `font` (may be empty) and the defaults.
  static OpenResult Open(bool headless, const std::string& font, const std::string& title);
  // A window unless `headless`; with no display to show one on, the offscreen twin (logged),
  // as on a build machine. `font` (may be empty) is the game's own font file; `title` (empty
  // for the program's name) names the window.
  static OpenResult OpenWindowOrHeadless(bool headless, const std::string& font, const std::string& title = "");
  ~Display();

  Engine::Platform& Platform() { return *platform_; }
  Engine::Render::GlRenderer& Renderer() { return *renderer_; }
  Engine::UI::Canvas& Canvas() { return canvas_; }
  ResourceTextureProvider& Textures() { return *textures_; }
  // The canvas's text engine; null when no font could be read (texts then draw boxes).
  Engine::Text::TextEngine* Text() { return text_.get(); }
  // Draws the canvas's texts with a game's own font file first, the Debian fonts behind it.
  void UseFont(const std::string& gameFont);

  // What the game screen hears of the frame's events; any may be empty.
  struct Listeners {
    // Every pointer event; with none given the display routes pointers to the canvas itself
    // (a layout preview), else the game screen's input does.
    std::function<void(const Engine::PointerEvent&)> pointerDown;
    std::function<void(const Engine::PointerEvent&)> pointerMove;
    std::function<void(const Engine::PointerEvent&)> pointerUp;
    std::function<void(const Engine::KeyEvent&)> keyDown;
    std::function<void(const Engine::KeyEvent&)> keyUp;
    // The wheel; positive y is away from the player. None given: the canvas's scroll views take it.
    std::function<void(const Engine::WheelEvent&)> wheel;
    // The window lost the input focus (another window came to the front, or it was minimised).
    std::function<void()> focusLost;
  };
  // Reads the frame's events: pointers, keys and the wheel to `listeners` (pointers and the
  // wheel to the canvas where none listens), resizes to the renderer.
  void HandleEvents(const Listeners& listeners);

  // Draws what changed and shows it; a frame where nothing changed costs no drawing.
  void Draw() {
    DrawStage();
    Present();
  }
  // Draws what changed onto the stage only: a capture or a screenshot reads it from there, and
  // the window shows it at the next Present.
  void DrawStage();
  // Shows in the window what the stage gained since it was last shown, if anything.
  void Present();
  // `presented` (may be empty) is called at each Present in a window, whether or not the stage
  // changed: what a frame loop asks of the window, for tests of its pace.
  void OnPresent(std::function<void()> presented) { presented_ = std::move(presented); }
  // The stage as drawn (premultiplied RGBA, at stage resolution unless a size is given); empty
  // (logged) when it cannot be read back.
  Engine::Image StageImage(int width = 0, int height = 0);
  // The stage as drawn, as PNG bytes; empty (logged) when it cannot be read back.
  std::vector<std::uint8_t> ScreenshotPng();
  // The stage as drawn, written as a PNG file; false (logged) when it cannot be written.
  bool SaveScreenshot(const std::string& path);

 private:
  Display() = default;
  void Resize(int drawableWidth, int drawableHeight);
  // The font files, in order (see Engine::Text::FontSet); texts draw boxes when none loads.
  void UseFonts(const std::vector<std::string>& paths);

  std::unique_ptr<Engine::Platform> platform_;
  std::unique_ptr<Engine::Render::GlRenderer> renderer_;
  std::unique_ptr<ResourceTextureProvider> textures_;
  std::unique_ptr<Engine::Text::TextEngine> text_;  // after the renderer: its atlas goes first
  Engine::UI::Canvas canvas_;
  Engine::Render::DrawList list_;
  bool drawnOnce_ = false;  // for the start-up marks
  std::function<void()> presented_;
};

}  // namespace App
