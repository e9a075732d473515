// The part of the screen that nothing covers (a camera notch, rounded corners, system bars), as
// the platform reports it. Desktop windows have no such parts: there the whole screen is safe.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/vector2.h"

namespace Engine {

// In screen pixels, origin bottom left.
struct SafeAreaReport {
  Vector2 screenSize;
  Vector2 safeMin;
  Vector2 safeSize;
};

class ISafeArea {
 public:
  virtual ~ISafeArea() = default;
  virtual SafeAreaReport Current() const = 0;
};

// The whole screen of the size the function reports (a window's size, read when asked).
class WholeScreenSafeArea final : public ISafeArea {
 public:
  explicit WholeScreenSafeArea(std::function<Vector2()> screenSize) : screenSize_(std::move(screenSize)) {}
  SafeAreaReport Current() const override {
    const Vector2 size = screenSize_ ? screenSize_() : Vector2{};
    return {size, {0, 0}, size};
  }

 private:
  std::function<Vector2()> screenSize_;
};

}  // namespace Engine
