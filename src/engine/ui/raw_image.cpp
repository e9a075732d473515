/*
 * Draws a texture as one quad over the node's box; the setters mark a change only when the value
 * differs.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/node.h"

namespace Engine::UI {

void RawImage::Texture(const TextureRef& value) {
  if (texture_ == value) return;
  texture_ = value;
  MarkChanged();
}

void RawImage::UVRect(const Render::RectF& value) {
  if (uvRect_ == value) return;
  uvRect_ = value;
  MarkChanged();
}

void RawImage::SetNativeSize() {
  if (texture_.size.width <= 0 || texture_.size.height <= 0) return;
  // Counts only the part shown: a 512 x 256 texture with a UV width of 0.5 gives 256 x 256.
  GetNode().Transform().Size({static_cast<float>(texture_.size.width) * uvRect_.width,
                              static_cast<float>(texture_.size.height) * uvRect_.height});
}

void RawImage::Emit(const DrawContext& context) {
  context.AddQuad(context.Rect(), uvRect_, DrawColor(), texture_.id, Material());
}

}  // namespace Engine::UI
