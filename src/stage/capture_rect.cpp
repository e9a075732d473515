/*
 * Fits the 16:9 area into a screen by comparing aspect ratios, then shortening the one side that
 * is too long.
 */
#include "stage/capture_rect.h"

#include <cmath>

namespace ADV::Stage {

namespace {
constexpr float kAspect = 1.7777778f;
}

Engine::Render::RectI CaptureRect(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (aspect > kAspect) {
    const int w = static_cast<int>(std::nearbyint(static_cast<float>(height) * kAspect));
    return {(width - w) / 2, 0, w, height};
  }
  if (aspect < kAspect) {
    const int h = static_cast<int>(std::nearbyint(static_cast<float>(width) / kAspect));
    // 720 x 1280 gives h = 405 and y = 437: integer division leaves the odd pixel below.
    return {0, (height - h) / 2, width, h};
  }
  return {0, 0, width, height};
}

}  // namespace ADV::Stage
