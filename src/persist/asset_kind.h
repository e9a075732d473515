// What kind of file an asset type is read from. Resource names carry no extension, so each
// asset type says which extensions its files may have; a name is looked up with each in turn.
#pragma once

#include <span>
#include <string_view>

namespace ADV::Manager {

struct AssetKind {
  // In order of preference; an empty entry stands for a file without extension.
  std::span<const std::string_view> extensions;
  // After a failed read from the external folder, the built-in resource at the same path is
  // tried (textures, texts, sprites, videos) or nothing is returned (sounds).
  bool externalFallsBack = true;

  // The extension of the path's last component, from its last dot; empty when there is none.
  static std::string_view Extension(std::string_view path);
  // The file name of the path's last component without its extension.
  static std::string_view Stem(std::string_view path);
  // `path` has one of the extensions (compared without regard to ASCII case).
  bool Accepts(std::string_view path) const;
};

}  // namespace ADV::Manager
