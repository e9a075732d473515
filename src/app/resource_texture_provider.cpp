#include "app/resource_texture_provider.h"

#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "persist/asset_types.h"
#include "persist/resource_manager.h"

namespace App {

Engine::UI::TextureRef ResourceTextureProvider::Fallback() {
  if (!fallback_) {
    Engine::Image image = Engine::FallbackImage();
    const auto id = renderer_.CreateTexture(image.width, image.height, image.pixels, image.premultiplied);
    fallback_ = Engine::UI::TextureRef{id, {image.width, image.height}};
  }
  return *fallback_;
}

Engine::UI::TextureLookup ResourceTextureProvider::Find(std::string_view name) {
  const std::string key(name);
  if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
  Engine::UI::TextureLookup lookup{Fallback(), false};
  const auto asset = ResourceManager::LoadResource<ADV::Manager::TextureAsset>(name);
  if (!asset.Asset()) {
    Engine::Log::Error("picture not found: " + key);
  } else {
    Engine::DecodeResult decoded = Engine::DecodeImage(asset.Asset()->bytes, asset.Asset()->fileName);
    if (decoded.Ok()) {
      Engine::Premultiply(decoded.image);
      const auto id = renderer_.CreateTexture(decoded.image.width, decoded.image.height,
                                              decoded.image.pixels, true);
      if (id.Valid()) lookup = {Engine::UI::TextureRef{id, {decoded.image.width, decoded.image.height}}, true};
    }
  }
  cache_.emplace(key, lookup);
  return lookup;
}

}  // namespace App
