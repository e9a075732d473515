// A sprite: part of a texture, in pixels, with optional borders that a sliced image keeps at
// their size while the middle stretches (panels and buttons of any size from one small picture).
#pragma once

#include "engine/core/vector2.h"
#include "engine/render/render_types.h"
#include "engine/ui/texture_provider.h"

namespace Engine::UI {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // pixels
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

struct Sprite {
  TextureRef texture;
  // Pixels of the texture, origin top left; an empty rectangle means the whole texture.
  Render::RectF rect{};
  SpriteBorder border;

  Render::RectF PixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    return {0, 0, static_cast<float>(texture.size.width), static_cast<float>(texture.size.height)};
  }
  // The rectangle in texture coordinates (0..1, v downwards).
  Render::RectF UV() const {
    const Render::RectF pixels = PixelRect();
    if (texture.size.width <= 0 || texture.size.height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture.size.width), h = static_cast<float>(texture.size.height);
    return {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
  }
  Vector2 Size() const {
    const Render::RectF pixels = PixelRect();
    return {pixels.width, pixels.height};
  }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace Engine::UI
