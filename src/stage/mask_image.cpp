#include "stage/mask_image.h"

#include <cstdint>
#include <vector>

#include "engine/ui/node.h"
#include "stage/stage_shaders.h"

namespace ADV::Stage {

MaskImage::MaskImage(Engine::UI::Node& node, Engine::Render::IRenderer* renderer)
    : Engine::UI::Graphic(node), renderer_(renderer) {
  RaycastTarget(false);
  gray_.size = {kGrayWidth, kGrayHeight};
  if (renderer_ == nullptr) {
    maskTexture_ = gray_;
    return;
  }
  // A flat grey reads the same at every point: one texel stands for the stage-sized picture
  // (a full-size one would hold 3.5 MB for nothing).
  const std::vector<std::uint8_t> pixel{128, 128, 128, 255};
  gray_.id = renderer_->CreateTexture(1, 1, pixel, true);
  maskTexture_ = gray_;
  material_ = renderer_->CreateMaterial("mask cut-out", Shaders::kMaskCutout);
  Material(material_);
  renderer_->SetTexture(material_, "_MaskTex", gray_.id);
  renderer_->SetColor(material_, "_Color", Color());
  renderer_->SetFloat(material_, "_Range", 1.0f);
}

MaskImage::~MaskImage() {
  if (renderer_ == nullptr) return;
  renderer_->DestroyMaterial(material_);
  if (gray_.id.Valid()) renderer_->DestroyTexture(gray_.id);
}

void MaskImage::Range(float value) {
  cutoutRange_ = value;
  UpdateMaskCutout(value);
}

void MaskImage::UpdateMaskCutout(float range) {
  cutoutRange_ = range;
  Enabled(true);
  if (renderer_ != nullptr) renderer_->SetFloat(material_, "_Range", 1.0f - range);
  // Only a parameter changed, which the canvas cannot see in the quads: redraw the overlay's area.
  GetNode().Repaint();
  if (range <= 0.0f) Enabled(false);
}

void MaskImage::UpdateTexture(Engine::UI::TextureRef texture, std::optional<Engine::UI::TextureRef> mask) {
  mainTexture_ = texture;
  maskTexture_ = mask ? *mask : gray_;
  if (renderer_ != nullptr) {
    renderer_->SetTexture(material_, "_MaskTex", maskTexture_.id);
    renderer_->SetColor(material_, "_Color", Color());
  }
  GetNode().Repaint();
}

void MaskImage::Emit(const Engine::UI::DrawContext& context) {
  // No capture (nothing was drawn to capture): a plain white sheet would flash over the stage.
  if (!mainTexture_.id.Valid()) return;
  // The tint lives in "_Color"; the quad carries only the groups' alpha.
  context.AddQuad(context.Rect(), {0, 0, 1, 1}, Engine::Color{1, 1, 1, 1}, mainTexture_.id, Material());
}

}  // namespace ADV::Stage
