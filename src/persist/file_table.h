// File tables: for each asset name (a file name without extension) where the asset lies.
// Names are compared exactly; look-ups take views without building a string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ADV::Manager {

// `type` "External": a loose file in the external folder, `path` its full path. "Assets": an
// asset in an archive of the streaming folder, `path` the archive's path there, '/', and the
// asset's name. Any other type: `path` is a built-in resource path, or the asset's path inside
// the archive the table belongs to.
struct AssetFileInfo {
  std::string type;
  std::string path;
  bool operator==(const AssetFileInfo&) const = default;
};

inline constexpr std::string_view kExternalType = "External";
inline constexpr std::string_view kAssetsType = "Assets";
inline constexpr std::string_view kResourcesType = "Resources";  // tables made from a listing

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using FileTable = std::unordered_map<std::string, AssetFileInfo, NameHash, std::equal_to<>>;

}  // namespace ADV::Manager
