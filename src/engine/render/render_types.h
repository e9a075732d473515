// Handles and plain types shared by everything that draws: game code and the UI canvas hold
// these, the renderer behind them owns the GPU objects. A handle carries a generation, so one
// that outlived its texture or material is recognised as stale instead of drawing garbage.
#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/vector2.h"

namespace Engine::Render {

struct TextureId {
  std::uint32_t index = 0;  // 0: no texture
  std::uint32_t generation = 0;
  bool Valid() const { return index != 0; }
  friend bool operator==(const TextureId&, const TextureId&) = default;
};

struct MaterialId {
  std::uint32_t index = 0;  // 0: the default sprite material
  std::uint32_t generation = 0;
  bool IsDefault() const { return index == 0; }
  friend bool operator==(const MaterialId&, const MaterialId&) = default;
};

// In stage units (1280 x 720 for the whole stage), origin top left, y down.
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

struct RectI {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const RectI&, const RectI&) = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct TextureSize {
  int width = 0;
  int height = 0;
};

inline constexpr float kStageWidth = 1280.0f;
inline constexpr float kStageHeight = 720.0f;

}  // namespace Engine::Render
