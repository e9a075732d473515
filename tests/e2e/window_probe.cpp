// advplay_window_probe: opens a real window, draws the stage letterboxed, and reports on
// standard output what the end-to-end script checks: the pointer events in stage units, each
// resize, whether the bars and the stage's corners are where the letterbox says after it, and
// whether a click's mark (a redraw of that spot alone) reached the screen. Colours are read
// back from the X server, which is what the player sees.
//   advplay_window_probe [--timeout SECONDS] [--reveal]
// Escape or closing the window ends it. --reveal changes one letter-sized box per frame, as a
// text reveal does, to measure what such frames cost in a real window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <optional>

#include "engine/platform/platform.h"
#include "engine/render_gl/gl_renderer.h"
// Last: Xlib's macros (None, Bool, ...) would clash with the engine's names.
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

using namespace Engine;
using namespace Engine::Render;

constexpr Color kBackground{0.2f, 0.2f, 0.6f, 1};
constexpr Color kCorner{0, 1, 0, 1};
constexpr Color kClickMark{1, 1, 0, 1};

Quad Rect(RectF r, Color color) {
  Quad quad;
  quad.corners = {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
                  Vector2{r.x, r.y + r.height}};
  quad.color = color;
  return quad;
}

// The stage: a blue field with green squares in its four corners and a line of 40 letter
// boxes; clicks leave yellow marks. The quads are kept; each frame's list carries them with
// only that frame's damage.
class ProbeScene {
 public:
  ProbeScene() {
    quads_.push_back(Rect({0, 0, kStageWidth, kStageHeight}, kBackground));
    for (const Vector2 corner : {Vector2{0, 0}, Vector2{1240, 0}, Vector2{0, 680}, Vector2{1240, 680}}) {
      quads_.push_back(Rect({corner.x, corner.y, 40, 40}, kCorner));
    }
    firstLetter_ = quads_.size();
    for (int i = 0; i < kLetters; ++i) quads_.push_back(Rect(LetterBox(i), Color{1, 1, 1, 0}));
    list_.DamageAll();
  }
  // Shows (then hides) the next letter box along the line.
  void Reveal(int frame) {
    const int letter = frame % kLetters;
    quads_[firstLetter_ + static_cast<std::size_t>(letter)].color.a = (frame / kLetters) % 2 == 0 ? 1.0f : 0.0f;
    list_.Damage(LetterBox(letter));
  }
  void Mark(Vector2 stage) {
    const RectF mark{stage.x - 4, stage.y - 4, 8, 8};
    quads_.push_back(Rect(mark, kClickMark));
    list_.Damage(mark);
  }
  // This frame's list; the damage is consumed.
  const DrawList& List() {
    DrawList damage = list_;
    list_.Clear();
    frameList_.Clear();
    for (const Quad& quad : quads_) frameList_.Add(quad);
    if (damage.FullDamage()) frameList_.DamageAll();
    if (damage.DamageRegion()) frameList_.Damage(*damage.DamageRegion());
    return frameList_;
  }

 private:
  static constexpr int kLetters = 40;
  static RectF LetterBox(int i) { return RectF{100.0f + static_cast<float>(i) * 26.0f, 560, 24, 30}; }

  std::vector<Quad> quads_;
  std::size_t firstLetter_ = 0;
  DrawList list_;  // only its damage is used
  DrawList frameList_;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

bool Near(Rgb pixel, Color color) {
  const auto channel = [](float c) { return static_cast<int>(c * 255.0f + 0.5f); };
  return std::abs(pixel.r - channel(color.r)) <= 2 && std::abs(pixel.g - channel(color.g)) <= 2 &&
         std::abs(pixel.b - channel(color.b)) <= 2;
}

// What the X server shows at a window point; none away from X11.
class ScreenReader {
 public:
  explicit ScreenReader(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      display_ = info.info.x11.display;
      window_ = info.info.x11.window;
    }
  }
  std::optional<Rgb> At(int x, int y) const {
    if (display_ == nullptr) return std::nullopt;
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Rgb{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
               static_cast<int>(pixel & 0xFF)};
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

// The bars black, the stage's corners green, its middle blue: on the screen where it can be
// read, else in the back buffer.
void CheckLetterbox(GlRenderer& renderer, const ScreenReader& screen) {
  const std::vector<std::uint8_t> pixels = renderer.ReadWindowPixels();
  const Letterbox& box = renderer.WindowLetterbox();
  const auto at = [&](int x, int y) {
    if (const std::optional<Rgb> shown = screen.At(x, y)) return *shown;
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(box.WindowWidth()) +
                                     static_cast<std::size_t>(x)) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  const RectI& v = box.Viewport();
  bool ok = Near(at(v.x + 2, v.y + 2), kCorner) && Near(at(v.x + v.width - 3, v.y + v.height - 3), kCorner) &&
            Near(at(v.x + v.width / 2, v.y + v.height / 2), kBackground);
  if (v.x > 0) ok = ok && Near(at(v.x - 1, v.y + v.height / 2), Color{0, 0, 0, 1});
  if (v.y > 0) ok = ok && Near(at(v.x + v.width / 2, v.y - 1), Color{0, 0, 0, 1});
  std::printf("letterbox %s %d %d %d %d\n", ok ? "ok" : "bad", v.x, v.y, v.width, v.height);
}

// After a click's mark was presented: the mark on the screen, and the corners untouched.
void CheckMark(GlRenderer& renderer, const ScreenReader& screen, Vector2 window) {
  const RectI& v = renderer.WindowLetterbox().Viewport();
  const std::optional<Rgb> mark = screen.At(static_cast<int>(window.x), static_cast<int>(window.y));
  const std::optional<Rgb> corner = screen.At(v.x + 2, v.y + 2);
  if (!mark || !corner) {
    std::printf("mark unread\n");
    return;
  }
  const bool ok = Near(*mark, kClickMark) && Near(*corner, kCorner);
  std::printf("mark %s %d %d %d\n", ok ? "ok" : "bad", mark->r, mark->g, mark->b);
}

void Report(const char* what, const PointerEvent& pointer) {
  std::printf("%s %.1f %.1f %d\n", what, pointer.stage.x, pointer.stage.y, pointer.onStage ? 1 : 0);
}

struct Loop {
  Platform& platform;
  GlRenderer& renderer;
  ScreenReader screen;
  ProbeScene scene;
  std::optional<Vector2> markToCheck;
  bool reveal = false;
  bool checkAfterPresent = true;
  bool quit = false;
  int frame = 0;

  void HandleEvents() {
    platform.PollEvents();
    for (const PlatformEvent& event : platform.Events()) {
      switch (event.kind) {
        case PlatformEventKind::PointerDown:
          Report("down", event.pointer);
          if (event.pointer.onStage) {
            scene.Mark(event.pointer.stage);
            markToCheck = event.pointer.window;
          }
          break;
        case PlatformEventKind::PointerUp: Report("up", event.pointer); break;
        case PlatformEventKind::Resize:
          renderer.SetWindowSize(event.resize.drawableWidth, event.resize.drawableHeight);
          std::printf("resize %d %d\n", event.resize.width, event.resize.height);
          checkAfterPresent = true;
          break;
        case PlatformEventKind::Exposed: renderer.RequestPresent(); break;
        case PlatformEventKind::KeyDown: quit = quit || event.key.key == Key::Escape; break;
        case PlatformEventKind::Quit: quit = true; break;
        default: break;
      }
    }
  }

  void Frame() {
    if (reveal) scene.Reveal(frame);
    ++frame;
    renderer.Draw(scene.List());
    if (!renderer.PresentPending()) return;
    const RectI changed = renderer.Present();
    platform.SwapBuffers(changed);
    if (checkAfterPresent) {
      CheckLetterbox(renderer, screen);
      checkAfterPresent = false;
    }
    if (markToCheck) {
      CheckMark(renderer, screen, *markToCheck);
      markToCheck.reset();
    }
  }
};

bool HasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

double TimeoutFrom(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--timeout") == 0) return std::atof(argv[i + 1]);
  }
  return 60.0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  PlatformOptions options;
  options.title = "advplay-window-probe";
  Platform::OpenResult opened = Platform::Open(options);
  if (!opened.platform) {
    std::fprintf(stderr, "advplay_window_probe: %s\n", opened.error.c_str());
    return 1;
  }
  Platform& platform = *opened.platform;
  const WindowSize drawable = platform.DrawableSize();
  GlRenderer::CreateResult created = GlRenderer::Create(drawable.width, drawable.height);
  if (!created.renderer) {
    std::fprintf(stderr, "advplay_window_probe: %s\n", created.error.c_str());
    return 1;
  }
  created.renderer->SetBackBufferPreserved(platform.BackBufferPreserved());
  created.renderer->DrawStageInWindow(true);  // as the app draws it
  const WindowSize size = platform.Size();
  std::printf("ready %d %d %s %s\n", size.width, size.height, platform.VideoDriver().c_str(), platform.PresentMethod());
  Loop loop{platform, *created.renderer, ScreenReader(platform.NativeWindow()), {}, {}};
  loop.reveal = HasFlag(argc, argv, "--reveal");
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutFrom(argc, argv));
  auto next = std::chrono::steady_clock::now();
  while (!loop.quit && !platform.QuitRequested() && std::chrono::steady_clock::now() < end) {
    loop.HandleEvents();
    loop.Frame();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  std::printf("quit\n");
  return 0;
}
