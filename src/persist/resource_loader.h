// One resolved asset location and the load from it: a built-in resource path, an asset in an
// archive, or a loose file of the external folder. A small value, copied rather than shared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/asset_archive.h"
#include "persist/asset_types.h"

namespace ADV::Manager {

class ResourceLoader {
 public:
  static constexpr std::string_view kExternalNamespace = "External";

  ResourceLoader() = default;  // the empty loader: it loads nothing
  ResourceLoader(std::optional<std::string> path, std::optional<std::string> ns, AssetBundle bundle)
      : path_(std::move(path)), namespace_(std::move(ns)), bundle_(std::move(bundle)) {}

  const std::optional<std::string>& Path() const { return path_; }
  // The archive name that led to the asset, "External" for a loose file, none otherwise.
  const std::optional<std::string>& Namespace() const { return namespace_; }
  const AssetBundle& Bundle() const { return bundle_; }
  bool IsEmpty() const { return !path_ && !namespace_ && !bundle_; }

  template <typename T>
  std::optional<T> Load() const {
    std::optional<BinaryAsset> file = LoadFile(KindOf<T>());
    if (!file) return std::nullopt;
    return AssetTraits<T>::Make(std::move(*file));
  }

  // Every asset of the type under the location, in the place's order (sorted paths).
  template <typename T>
  std::optional<std::vector<T>> LoadAll() const {
    std::optional<std::vector<BinaryAsset>> files = LoadAllFiles(KindOf<T>());
    if (!files) return std::nullopt;
    std::vector<T> assets;
    assets.reserve(files->size());
    for (BinaryAsset& file : *files) assets.push_back(AssetTraits<T>::Make(std::move(file)));
    return assets;
  }

  // The files a load for `kind` reads, in order, as the writer knows them: paths in the game
  // folder, "External: …" in the external folder, "ARCHIVE/entry" in an archive.
  std::vector<std::string> Candidates(const AssetKind& kind) const;

  // The text of a file given by its full path in the external folder; none (logged) when the
  // path lies outside it, none when the file is missing.
  static std::optional<std::string> LoadTextFromExternal(std::string_view fullPath);

 private:
  std::optional<BinaryAsset> LoadFile(const AssetKind& kind) const;
  std::optional<std::vector<BinaryAsset>> LoadAllFiles(const AssetKind& kind) const;
  std::optional<BinaryAsset> LoadExternal(const AssetKind& kind) const;

  std::optional<std::string> path_;
  std::optional<std::string> namespace_;
  AssetBundle bundle_;
};

}  // namespace ADV::Manager
