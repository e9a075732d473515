/*
 * Resolves a sprite's picture to the first namespace that has it, then to the name as written;
 * folder and text requests pass straight to their sources. Everything comes back empty when the
 * source is unset.
 */
#include "stage/bustshot_resources.h"

#include "engine/core/log.h"

namespace ADV::Stage {

LayerTexture BustshotResources::Find(std::string_view name, std::span<const std::string> namespaces) const {
  if (textures_ == nullptr || name.empty()) return {};
  if (name.find('/') == std::string_view::npos) {
    for (const std::string& prefix : namespaces) {
      const Engine::UI::TextureLookup lookup = textures_->Probe(prefix + "/" + std::string(name));
      if (lookup.found) return {lookup.texture, true, prefix};
    }
  }
  const Engine::UI::TextureLookup lookup = textures_->Find(name);
  if (!lookup.found) return {};
  // "alias/face" reports the prefix "alias"; a plain "face" found here reports an empty one.
  const std::size_t slash = name.find('/');
  return {lookup.texture, true, slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash))};
}

std::vector<Engine::UI::TextureRef> BustshotResources::FindFolder(std::string_view folder) const {
  if (textures_ == nullptr) return {};
  return textures_->FindFolder(folder);
}

std::optional<std::string> BustshotResources::LoadText(std::string_view name) const {
  if (!loadText) return std::nullopt;
  return loadText(name);
}

}  // namespace ADV::Stage
