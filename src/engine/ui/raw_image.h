// A texture drawn over the node's whole box: backgrounds, movie frames, captures, anything that
// is not cut from a sprite sheet. The UV rectangle picks the part shown (v downwards).
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/texture_provider.h"

namespace Engine::UI {

class RawImage final : public Graphic {
 public:
  explicit RawImage(Node& node) : Graphic(node) {}

  const TextureRef& Texture() const { return texture_; }
  void Texture(const TextureRef& value);
  const Render::RectF& UVRect() const { return uvRect_; }
  void UVRect(const Render::RectF& value);
  // Sizes the node to the texture's pixels.
  void SetNativeSize();

  void Emit(const DrawContext& context) override;

 private:
  TextureRef texture_;
  Render::RectF uvRect_{0, 0, 1, 1};
};

}  // namespace Engine::UI
