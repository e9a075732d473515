// A headless GL context and a renderer for one test, skipped with the reason when this machine
// cannot make a context; helpers to build quads and read single pixels of what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render_gl/gl_renderer.h"
#include "support/keep_gl_driver.h"

namespace TestSupport {

using Engine::Color;

// The plain colours the drawing tests paint with and read back.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
using Engine::Vector2;
using Engine::Render::DrawList;
using Engine::Render::GlRenderer;
using Engine::Render::MaterialId;
using Engine::Render::Quad;
using Engine::Render::RectF;
using Engine::Render::TextureId;

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  }
};

// Channels may differ by one step of rounding between the GPU's arithmetic and ours.
inline testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
  const bool close = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                     std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
  if (close) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline Rgba PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Rgba{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

inline Quad RectQuad(RectF rect, Color color, TextureId texture = {}, MaterialId material = {}) {
  Quad quad;
  quad.corners = {Vector2{rect.x, rect.y}, Vector2{rect.x + rect.width, rect.y},
                  Vector2{rect.x + rect.width, rect.y + rect.height}, Vector2{rect.x, rect.y + rect.height}};
  quad.color = color;
  quad.texture = texture;
  quad.material = material;
  return quad;
}

inline std::vector<std::uint8_t> SolidPixels(int width, int height, std::array<std::uint8_t, 4> rgba) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return pixels;
}

class GlTest : public testing::Test {
 protected:
  void SetUp() override { Open(1280, 720); }

  // Replaces the context with one whose window is `width` x `height` (headless surfaces keep
  // the size they were made with).
  void Open(int width, int height) {
    renderer_.reset();
    platform_.reset();
    Engine::PlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    Engine::Platform::OpenResult opened = Engine::Platform::Open(options);
    if (!opened.platform) GTEST_SKIP() << "no headless GL context: " << opened.error;
    platform_ = std::move(opened.platform);
    KeepGlDriverLoaded();
    const Engine::WindowSize drawable = platform_->DrawableSize();
    GlRenderer::CreateResult created = GlRenderer::Create(drawable.width, drawable.height);
    if (!created.renderer) GTEST_SKIP() << "GL context cannot draw: " << created.error;
    renderer_ = std::move(created.renderer);
    renderer_->SetBackBufferPreserved(platform_->BackBufferPreserved());
  }

  void TearDown() override {
    renderer_.reset();
    platform_.reset();
  }

  GlRenderer& Renderer() { return *renderer_; }

  // Draws `list` onto the stage with everything damaged, and returns the stage's pixels.
  std::vector<std::uint8_t> DrawStage(DrawList& list) {
    list.DamageAll();
    renderer_->Draw(list);
    return renderer_->ReadStagePixels();
  }

  Rgba StagePixel(const std::vector<std::uint8_t>& pixels, int x, int y) const { return PixelAt(pixels, 1280, x, y); }

  std::unique_ptr<Engine::Platform> platform_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace TestSupport
