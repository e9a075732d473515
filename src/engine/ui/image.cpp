/*
 * Draws a sprite, or a plain coloured box, as one quad or as up to nine. The setters call
 * MarkChanged only on a real difference, and Emit chooses the path from the sprite, its border and
 * the type. Both paths take the box from the context and the colour from DrawColor.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>

#include "engine/ui/node.h"

namespace Engine::UI {

void Image::Sprite(std::optional<UI::Sprite> value) {
  if (sprite_ == value) return;
  sprite_ = std::move(value);
  MarkChanged();
}

void Image::ImageType(Type value) {
  if (type_ == value) return;
  type_ = value;
  MarkChanged();
}

void Image::PreserveAspect(bool value) {
  if (preserveAspect_ == value) return;
  preserveAspect_ = value;
  MarkChanged();
}

void Image::FillCenter(bool value) {
  if (fillCenter_ == value) return;
  fillCenter_ = value;
  MarkChanged();
}

// Without a sprite the node keeps its size.
void Image::SetNativeSize() {
  if (!sprite_) return;
  GetNode().Transform().Size(sprite_->Size());
}

void Image::Emit(const DrawContext& context) {
  if (!sprite_) {
    EmitSimple(context, {}, {0, 0, 1, 1});
    return;
  }
  // A sliced image whose sprite has no border is drawn as a simple one, so preserveAspect_ applies
  // to it as well.
  if (type_ == Type::Sliced && !sprite_->border.IsZero()) {
    EmitSliced(context);
    return;
  }
  EmitSimple(context, sprite_->texture.id, sprite_->UV());
}

void Image::EmitSimple(const DrawContext& context, Render::TextureId texture, const Render::RectF& uv) const {
  LocalRect box = context.Rect();
  if (preserveAspect_ && sprite_ && box.size.x > 0 && box.size.y > 0) {
    const Vector2 native = sprite_->Size();
    if (native.x > 0 && native.y > 0) {
      // The smaller ratio fits both sides: a 50 by 50 sprite in a 200 by 100 box gets scale 2,
      // becomes 100 by 100 and starts 50 further right.
      const float scale = std::min(box.size.x / native.x, box.size.y / native.y);
      const Vector2 fitted{native.x * scale, native.y * scale};
      box.min = box.min + (box.size - fitted) * 0.5f;
      box.size = fitted;
    }
  }
  context.AddQuad(box, uv, DrawColor(), texture, Material());
}

void Image::EmitSliced(const DrawContext& context) const {
  const LocalRect box = context.Rect();
  const SpriteBorder& border = sprite_->border;
  // Borders wider than the box shrink together, as far as the box allows.
  const float fitX = border.left + border.right > box.size.x ? box.size.x / (border.left + border.right) : 1.0f;
  // Borders of 30 and 30 in a height of 40 give 2/3, so each becomes about 20 high and nothing is
  // left for the middle row.
  const float fitY = border.bottom + border.top > box.size.y ? box.size.y / (border.bottom + border.top) : 1.0f;
  const std::array<float, 4> xs{box.min.x, box.min.x + border.left * fitX, box.Max().x - border.right * fitX,
                                box.Max().x};
  const std::array<float, 4> ys{box.min.y, box.min.y + border.bottom * fitY, box.Max().y - border.top * fitY,
                                box.Max().y};
  const Render::RectF pixels = sprite_->PixelRect();
  // At least 1, so a texture of size 0 does not cause a division by zero.
  const float texW = std::max(1.0f, static_cast<float>(sprite_->texture.size.width));
  const float texH = std::max(1.0f, static_cast<float>(sprite_->texture.size.height));
  // The texture side keeps the full border widths, so a shrunken border squeezes its pixels
  // instead of cropping them.
  const std::array<float, 4> us{pixels.x / texW, (pixels.x + border.left) / texW,
                                (pixels.x + pixels.width - border.right) / texW, (pixels.x + pixels.width) / texW};
  // ys run upwards from the bottom edge, v runs downwards from the top of the sprite.
  const std::array<float, 4> vs{(pixels.y + pixels.height) / texH, (pixels.y + pixels.height - border.bottom) / texH,
                                (pixels.y + border.top) / texH, pixels.y / texH};
  const Engine::Color color = DrawColor();
  for (int row = 2; row >= 0; --row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !fillCenter_) continue;
      const LocalRect cell{{xs[column], ys[row]}, {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
      if (cell.size.x <= 0 || cell.size.y <= 0) continue;
      // vs falls as the row rises, so vs[row + 1] is the upper edge and the height comes out
      // positive.
      const Render::RectF uv{us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]};
      context.AddQuad(cell, uv, color, sprite_->texture.id, Material());
    }
  }
}

}  // namespace Engine::UI
