// A sprite drawn in the node's box: stretched whole (simple), or sliced into nine parts whose
// corners keep their size (panels, buttons, frames). Without a sprite it is a plain coloured box.
#pragma once

#include <optional>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace Engine::UI {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced };

  explicit Image(Node& node) : Graphic(node) {}

  const std::optional<UI::Sprite>& Sprite() const { return sprite_; }
  void Sprite(std::optional<UI::Sprite> value);
  Type ImageType() const { return type_; }
  void ImageType(Type value);
  // Simple images only: shrink to the sprite's proportions, centred in the box.
  bool PreserveAspect() const { return preserveAspect_; }
  void PreserveAspect(bool value);
  // Sliced images only: whether the middle part is drawn.
  bool FillCenter() const { return fillCenter_; }
  void FillCenter(bool value);
  void SetNativeSize();

  void Emit(const DrawContext& context) override;

 private:
  void EmitSimple(const DrawContext& context, Render::TextureId texture, const Render::RectF& uv) const;
  void EmitSliced(const DrawContext& context) const;

  std::optional<UI::Sprite> sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

}  // namespace Engine::UI
