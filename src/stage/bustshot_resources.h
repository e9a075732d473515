// Where character sprites get their pictures and description files: textures by name, looked
// up in the namespaces (imported archives) of the layers beneath first, the pictures of a frame
// folder, and text resources. The game wires these to its resource layer;
// a run without pictures leaves the optional parts empty and every lookup simply finds nothing.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/texture_provider.h"

namespace ADV::Stage {

struct LayerTexture {
  Engine::UI::TextureRef texture;
  bool found = false;
  // The namespace the texture was found in; empty for the game's own files.
  std::string prefix;
};

class BustshotResources {
 public:
  BustshotResources() = default;
  explicit BustshotResources(Engine::UI::ITextureProvider* textures) : textures_(textures) {}

  // A text resource, or none when it does not exist.
  std::function<std::optional<std::string>(std::string_view name)> loadText;

  // "ns/name" for each namespace in order, then the plain name. A name that already addresses
  // an archive ("alias/name") is looked up as written.
  LayerTexture Find(std::string_view name, std::span<const std::string> namespaces) const;
  // The folder's pictures that exist.
  std::vector<Engine::UI::TextureRef> FindFolder(std::string_view folder) const;
  std::optional<std::string> LoadText(std::string_view name) const;

 private:
  Engine::UI::ITextureProvider* textures_ = nullptr;
};

}  // namespace ADV::Stage
