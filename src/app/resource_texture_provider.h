// Textures by asset name for the UI canvas: found through the resource layer, decoded,
// premultiplied and uploaded once, then kept. A name that cannot be loaded or decoded gets the
// magenta fallback, so that the mistake shows on screen.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/ui/texture_provider.h"

namespace App {

class ResourceTextureProvider : public Engine::UI::ITextureProvider {
 public:
  explicit ResourceTextureProvider(Engine::Render::IRenderer& renderer) : renderer_(renderer) {}
  Engine::UI::TextureLookup Find(std::string_view name) override;

 private:
  Engine::UI::TextureRef Fallback();

  Engine::Render::IRenderer& renderer_;
  std::unordered_map<std::string, Engine::UI::TextureLookup> cache_;
  std::optional<Engine::UI::TextureRef> fallback_;
};

}  // namespace App
