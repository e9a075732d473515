// One frame's drawing as the UI canvas produces it: textured quads in drawing order, each with
// its material and an optional clip, in stage units. The renderer turns a list into batches
// (one draw call per change of texture or material) and may redraw only the damaged region.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/render/render_types.h"

namespace Engine::Render {

struct Quad {
  // Corners in stage units, in the order top left, top right, bottom right, bottom left of the
  // image (after rotation and scale they need not be axis-aligned).
  std::array<Vector2, 4> corners;
  // The part of the texture shown, in 0..1 (u to the right, v downwards).
  RectF uv{0, 0, 1, 1};
  // Straight (not premultiplied) tint; the renderer premultiplies.
  Color color;
  TextureId texture;  // invalid: the plain white texture
  MaterialId material;
  std::optional<RectF> clip;  // scroll views and masks cut their content to this
};

class DrawList {
 public:
  void Clear() {
    quads_.clear();
    damage_.reset();
    fullDamage_ = false;
  }
  void Add(const Quad& quad) { quads_.push_back(quad); }
  const std::vector<Quad>& Quads() const { return quads_; }

  // What changed since the previous frame: nothing (no drawing needed), a region, or all.
  void Damage(const RectF& region);
  void DamageAll() { fullDamage_ = true; }
  bool HasDamage() const { return fullDamage_ || damage_.has_value(); }
  bool FullDamage() const { return fullDamage_; }
  const std::optional<RectF>& DamageRegion() const { return damage_; }

 private:
  std::vector<Quad> quads_;
  std::optional<RectF> damage_;
  bool fullDamage_ = false;
};

inline void DrawList::Damage(const RectF& region) {
  if (!damage_) {
    damage_ = region;
    return;
  }
  const float left = std::min(damage_->x, region.x);
  const float top = std::min(damage_->y, region.y);
  const float right = std::max(damage_->x + damage_->width, region.x + region.width);
  const float bottom = std::max(damage_->y + damage_->height, region.y + region.height);
  damage_ = RectF{left, top, right - left, bottom - top};
}

}  // namespace Engine::Render
