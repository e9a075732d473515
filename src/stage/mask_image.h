// The transition overlay: the captured screen drawn over the changing stage and cut away through
// a mask picture as its range runs from 1 (whole) to 0 (gone). Without a mask a plain grey one
// stands in, so every pixel goes at the same moment.
#pragma once

#include <optional>

#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/texture_provider.h"

namespace ADV::Stage {

class MaskImage final : public Engine::UI::Graphic {
 public:
  // `renderer` may be null (nothing is drawn): the overlay then keeps its state without a material.
  MaskImage(Engine::UI::Node& node, Engine::Render::IRenderer* renderer);
  ~MaskImage() override;
  MaskImage(const MaskImage&) = delete;
  MaskImage& operator=(const MaskImage&) = delete;

  // 1: the overlay fully shown; 0: gone.
  float Range() const { return cutoutRange_; }
  void Range(float value);
  // Enables the graphic, sets "_Range" to 1 − range, and disables it again when range ≤ 0.
  void UpdateMaskCutout(float range);
  // The picture shown and the mask (none: the grey mask); "_Color" takes the current colour.
  void UpdateTexture(Engine::UI::TextureRef texture, std::optional<Engine::UI::TextureRef> mask);

  // The picture shown: the material's main texture; while it is invalid nothing is drawn.
  const Engine::UI::TextureRef& MainTexture() const { return mainTexture_; }
  const Engine::UI::TextureRef& MaskTexture() const { return maskTexture_; }
  const Engine::UI::TextureRef& Gray() const { return gray_; }
  Engine::Render::MaterialId CutoutMaterial() const { return material_; }

  void Emit(const Engine::UI::DrawContext& context) override;

  static constexpr int kGrayWidth = 1280;
  static constexpr int kGrayHeight = 720;

 private:
  Engine::Render::IRenderer* renderer_;
  Engine::Render::MaterialId material_;
  Engine::UI::TextureRef mainTexture_;
  Engine::UI::TextureRef maskTexture_;
  Engine::UI::TextureRef gray_;
  float cutoutRange_ = 0.0f;
};

}  // namespace ADV::Stage
