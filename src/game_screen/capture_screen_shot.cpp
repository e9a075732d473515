/*
 * Takes a still of the stage as packed RGB, sized to the 16:9 part of the screen. A static request
 * only marks the current instance; its next update queues a read for after the frame, and the
 * update following that read runs the callback. The instance constructed last serves the static
 * calls, and updates of an older one do nothing.
 */
#include "game_screen/capture_screen_shot.h"

#include <cmath>
#include <utility>

#include "engine/image/image_scaler.h"

CaptureScreenShot* CaptureScreenShot::instance_ = nullptr;

namespace {
constexpr double kWide = 1.7777778;  // 16:9 as the screen's ratio is compared with it
}

CaptureScreenShot::CaptureScreenShot(Engine::FrameLoop& loop, StageReader stage, ScreenReader screen)
    : loop_(loop), stage_(std::move(stage)), screen_(std::move(screen)) {
  update_ = loop_.AddUpdate([this] { Update(); });
  instance_ = this;
}

CaptureScreenShot::~CaptureScreenShot() {
  *alive_ = false;
  Destroy();
}

void CaptureScreenShot::Destroy() {
  texture_ = {};
  taken_ = false;
  capture_ = false;
  callback_ = nullptr;
  if (instance_ == this) instance_ = nullptr;
}

// A second request before delivery replaces the first callback; without an instance the request is
// dropped and its callback never runs.
void CaptureScreenShot::Capture(std::function<void()> takeCallback) {
  if (!instance_) return;
  instance_->capture_ = true;
  instance_->callback_ = std::move(takeCallback);
}

const CaptureScreenShot::Picture& CaptureScreenShot::Image() {
  static const Picture kNone;
  return instance_ ? instance_->texture_ : kNone;
}

void CaptureScreenShot::Update() {
  if (instance_ != this) return;
  if (taken_) {
    taken_ = false;
    // Emptied before the call, so the callback may request another capture, which the check below
    // picks up in this same update.
    if (auto callback = std::exchange(callback_, nullptr)) callback();
  }
  if (!std::exchange(capture_, false)) return;
  // Read once this frame has been drawn, so the picture shows what the frame's updates made.
  loop_.AfterFrame([this, alive = alive_] {
    // The flag comes first: once the destructor has cleared it, no member may be touched.
    if (!*alive || instance_ != this) return;
    const ScreenSize screen = screen_ ? screen_() : ScreenSize{};
    const Rect cut = CutOf(screen.width, screen.height);
    texture_ = Cut(stage_ ? stage_(cut.width, cut.height) : Engine::Image{}, screen);
    // Set even for an empty picture, so the callback still runs.
    taken_ = true;
  });
}

CaptureScreenShot::Rect CaptureScreenShot::CutOf(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {};
  const double ratio = static_cast<double>(screenWidth) / screenHeight;
  if (ratio > kWide) {
    const int width = static_cast<int>(std::nearbyint(screenHeight * kWide));
    return {(screenWidth - width) / 2, 0, width, screenHeight};
  }
  // 1920x1080 lands here too, its ratio being just under kWide; the height rounds back to 1080 and
  // nothing is cut. 1280x960 gives height 720 at y 120.
  if (ratio < kWide) {
    const int height = static_cast<int>(std::nearbyint(screenWidth / kWide));
    return {0, (screenHeight - height) / 2, screenWidth, height};
  }
  return {0, 0, screenWidth, screenHeight};
}

CaptureScreenShot::Picture CaptureScreenShot::Cut(const Engine::Image& stage, ScreenSize screen) {
  if (stage.Empty() || !stage.Consistent()) return {};
  const Rect cut = CutOf(screen.width, screen.height);
  const bool same = cut.width == stage.width && cut.height == stage.height;
  // Without a usable screen size the stage keeps its own size.
  const Engine::Image scaled = same || cut.width <= 0 ? Engine::Image{} : Engine::ScaleBilinear(stage, cut.width, cut.height);
  const Engine::Image& from = same || cut.width <= 0 ? stage : scaled;
  if (from.Empty()) return {};
  Picture picture{from.width, from.height, {}};
  picture.rgb.resize(static_cast<std::size_t>(from.width) * from.height * 3);
  const std::size_t pixels = static_cast<std::size_t>(from.width) * from.height;
  // The stage is opaque: its colour is the picture whatever form its alpha is in.
  for (std::size_t i = 0; i < pixels; ++i) {
    picture.rgb[i * 3] = from.pixels[i * 4];
    picture.rgb[i * 3 + 1] = from.pixels[i * 4 + 1];
    picture.rgb[i * 3 + 2] = from.pixels[i * 4 + 2];
  }
  return picture;
}
