/*
 * Stores a graphic's colour, material and tint, and calls MarkChanged only when a value really
 * differs.
 */
#include "engine/ui/graphic.h"

namespace Engine::UI {

void Graphic::Color(Engine::Color value) {
  if (color_ == value) return;
  color_ = value;
  MarkChanged();
}

void Graphic::Material(Render::MaterialId value) {
  if (material_ == value) return;
  material_ = value;
  MarkChanged();
}

void Graphic::Tint(Engine::Color value) {
  if (tint_ == value) return;
  tint_ = value;
  MarkChanged();
}

// Alpha multiplies too: 0.5 under a tint of 0.5 draws at 0.25.
Engine::Color Graphic::DrawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

}  // namespace Engine::UI
