/*
 * Turns boxes in a node's own coordinates into stage quads and does the rectangle arithmetic
 * behind clipping and damage. AddQuad fades the colour, maps four corners through the node's
 * transform and appends the quad to the caller's list unless nothing of it would show. Bounds
 * reduces a possibly rotated quad to an upright box, and Union and Intersect combine such boxes.
 */
#include "engine/ui/draw_context.h"

#include <algorithm>

namespace Engine::UI {

void DrawContext::AddQuad(const LocalRect& box, const Render::RectF& uv, Color color, Render::TextureId texture,
                          Render::MaterialId material) const {
  color.a *= alpha_;
  if (color.a <= 0.0f) return;
  const Vector2 max = box.Max();
  Render::Quad quad;
  // Corners run top left, top right, bottom right, bottom left as the node sees them; y points up
  // here, so max.y is the top edge.
  quad.corners = {toStage_.Apply({box.min.x, max.y}), toStage_.Apply(max), toStage_.Apply({max.x, box.min.y}),
                  toStage_.Apply(box.min)};
  quad.uv = uv;
  quad.color = color;
  quad.texture = texture;
  quad.material = material;
  if (clip_) {
    // The quad has no clip yet, so this is its full extent.
    const Render::RectF bounds = Bounds(quad);
    const std::optional<Render::RectF> visible = Intersect(bounds, *clip_);
    if (!visible) return;
    if (!(*visible == bounds)) quad.clip = clip_;
  }
  out_.push_back(quad);
}

Render::RectF DrawContext::Bounds(const Render::Quad& quad) {
  float left = quad.corners[0].x, right = left, top = quad.corners[0].y, bottom = top;
  for (const Vector2& corner : quad.corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  Render::RectF bounds{left, top, right - left, bottom - top};
  if (quad.clip) {
    if (const auto visible = Intersect(bounds, *quad.clip)) return *visible;
    // Wholly clipped away: the result is a box of no size, which Intersect turns into nothing.
    return {left, top, 0, 0};
  }
  return bounds;
}

Render::RectF DrawContext::StageBounds(const Affine2& toStage, const LocalRect& rect) {
  Render::Quad quad;
  const Vector2 max = rect.Max();
  quad.corners = {toStage.Apply({rect.min.x, max.y}), toStage.Apply(max), toStage.Apply({max.x, rect.min.y}),
                  toStage.Apply(rect.min)};
  return Bounds(quad);
}

Render::RectF DrawContext::Union(const Render::RectF& a, const Render::RectF& b) {
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  const float right = std::max(a.x + a.width, b.x + b.width);
  const float bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

std::optional<Render::RectF> DrawContext::Intersect(const Render::RectF& a, const Render::RectF& b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::min(a.y + a.height, b.y + b.height);
  // Boxes that only touch do not overlap: x 0 to 10 against x 10 to 20 gives left 10 and right 10,
  // so there is no result.
  if (right <= left || bottom <= top) return std::nullopt;
  return Render::RectF{left, top, right - left, bottom - top};
}

}  // namespace Engine::UI
