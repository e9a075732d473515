// What a graphic draws with: its box on the stage, the alpha of the groups above it and the
// clip of the scroll views above it. AddQuad drops what cannot be seen (fully transparent, or
// wholly outside the clip) and leaves out a clip that cuts nothing, so batches stay long.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/draw_list.h"
#include "engine/ui/affine2.h"
#include "engine/ui/rect_math.h"

namespace Engine::UI {

class DrawContext {
 public:
  DrawContext(const Affine2& toStage, const LocalRect& rect, float alpha, const std::optional<Render::RectF>& clip,
              std::vector<Render::Quad>& out)
      : toStage_(toStage), rect_(rect), alpha_(alpha), clip_(clip), out_(out) {}

  const LocalRect& Rect() const { return rect_; }
  float Alpha() const { return alpha_; }

  // `box` in the node's own coordinates (y upwards); `uv` as the draw list has it (v downwards).
  void AddQuad(const LocalRect& box, const Render::RectF& uv, Color color, Render::TextureId texture,
               Render::MaterialId material) const;

  // The axis-aligned box around a quad on the stage, inside its clip.
  static Render::RectF Bounds(const Render::Quad& quad);
  // The axis-aligned box around a node's box on the stage.
  static Render::RectF StageBounds(const Affine2& toStage, const LocalRect& rect);
  static std::optional<Render::RectF> Intersect(const Render::RectF& a, const Render::RectF& b);
  static Render::RectF Union(const Render::RectF& a, const Render::RectF& b);

 private:
  const Affine2& toStage_;
  LocalRect rect_;
  float alpha_;
  const std::optional<Render::RectF>& clip_;
  std::vector<Render::Quad>& out_;
};

}  // namespace Engine::UI
