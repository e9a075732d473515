/*
 * Walks a node tree depth first and reports ids as it goes, a node's own components before its
 * children. Nothing is collected or compared here, so the callback must cope with repeated ids.
 */
#include "app/texture_use.h"

#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "stage/mask_image.h"

namespace App {

void VisitUsedTextures(const Engine::UI::Node& root, const std::function<void(Engine::Render::TextureId)>& visit) {
  for (int i = 0; i < root.ComponentCount(); ++i) {
    Engine::UI::Component& component = root.GetComponentAt(i);
    if (const auto* raw = dynamic_cast<const Engine::UI::RawImage*>(&component)) {
      visit(raw->Texture().id);
    } else if (const auto* image = dynamic_cast<const Engine::UI::Image*>(&component)) {
      // An image reaches its texture through its sprite, so one without a sprite reports nothing.
      if (image->Sprite()) visit(image->Sprite()->texture.id);
    } else if (const auto* overlay = dynamic_cast<const ADV::Stage::MaskImage*>(&component)) {
      visit(overlay->MaskTexture().id);
    }
  }
  for (int i = 0; i < root.ChildCount(); ++i) VisitUsedTextures(*root.GetChild(i), visit);
}

}  // namespace App
