// The base of what the canvas draws (raw images, images, texts): a colour, a material, whether
// pointer events can hit it, and a tint that controls lay over the colour. Fades change the
// colour and buttons the tint, so a button that fades in keeps its pressed look and vice versa.
#pragma once

#include "engine/core/color.h"
#include "engine/core/i_graphic.h"
#include "engine/render/render_types.h"
#include "engine/ui/component.h"
#include "engine/ui/draw_context.h"

namespace Engine::UI {

class Graphic : public Component, public IGraphic {
 public:
  explicit Graphic(Node& node) : Component(node) {}

  bool Enabled() const override { return Component::Enabled(); }
  void Enabled(bool value) override { Component::Enabled(value); }
  Engine::Color Color() const override { return color_; }
  void Color(Engine::Color value) override;
  LivenessToken AliveToken() const override { return Component::AliveToken(); }

  bool RaycastTarget() const { return raycastTarget_; }
  void RaycastTarget(bool value) { raycastTarget_ = value; }
  Render::MaterialId Material() const { return material_; }
  void Material(Render::MaterialId value);
  Engine::Color Tint() const { return tint_; }
  void Tint(Engine::Color value);
  // The colour times the tint, channel by channel.
  Engine::Color DrawColor() const;

  // Adds this graphic's quads; called only when the graphic is enabled on an active node.
  virtual void Emit(const DrawContext& context) = 0;

 private:
  Engine::Color color_{};
  Engine::Color tint_{};
  Render::MaterialId material_;
  bool raycastTarget_ = true;
};

}  // namespace Engine::UI
