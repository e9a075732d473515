// Where the 1280 x 720 stage sits in a window of any size: scaled as large as fits without
// changing its shape, centred, bars on the other sides. The renderer draws into this rectangle
// and the input layer maps window points back through it, so both use the same rounding.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/vector2.h"
#include "engine/render/render_types.h"

namespace Engine::Render {

class Letterbox {
 public:
  Letterbox() : Letterbox(static_cast<int>(kStageWidth), static_cast<int>(kStageHeight)) {}
  // `windowWidth` x `windowHeight` in the units the caller works in (window points for input,
  // drawable pixels for drawing). A window of no area maps everything to the stage origin.
  Letterbox(int windowWidth, int windowHeight) : windowWidth_(windowWidth), windowHeight_(windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    const float scale = std::min(static_cast<float>(windowWidth) / kStageWidth,
                                 static_cast<float>(windowHeight) / kStageHeight);
    const int width = std::clamp(static_cast<int>(std::lround(kStageWidth * scale)), 1, windowWidth);
    const int height = std::clamp(static_cast<int>(std::lround(kStageHeight * scale)), 1, windowHeight);
    viewport_ = RectI{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
  }

  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  // The stage's rectangle in the window, origin top left.
  const RectI& Viewport() const { return viewport_; }

  Vector2 WindowToStage(Vector2 point) const {
    if (viewport_.width <= 0 || viewport_.height <= 0) return {};
    return {(point.x - static_cast<float>(viewport_.x)) * kStageWidth / static_cast<float>(viewport_.width),
            (point.y - static_cast<float>(viewport_.y)) * kStageHeight / static_cast<float>(viewport_.height)};
  }

  Vector2 StageToWindow(Vector2 point) const {
    return {static_cast<float>(viewport_.x) + point.x * static_cast<float>(viewport_.width) / kStageWidth,
            static_cast<float>(viewport_.y) + point.y * static_cast<float>(viewport_.height) / kStageHeight};
  }

  // Whether a window point falls on the stage rather than on a bar.
  bool Contains(Vector2 point) const {
    const Vector2 stage = WindowToStage(point);
    return viewport_.width > 0 && stage.x >= 0 && stage.y >= 0 && stage.x < kStageWidth &&
           stage.y < kStageHeight;
  }

 private:
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  RectI viewport_{};
};

}  // namespace Engine::Render
