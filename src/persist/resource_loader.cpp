/*
 * Turns the path a ResourceLoader holds into file contents, taken from the external folder, an
 * archive or the game folder. The namespace and the bundle choose the source: the external
 * namespace is looked at first, then the bundle if there is one, otherwise the game folder. The
 * free functions each serve one kind of source and know nothing of the loader; the methods choose
 * among them and trim the path to suit. A path that leaves its folder is logged and gives no
 * asset, while a file that is merely absent gives none without a log line here.
 */
#include "persist/resource_loader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/fs/folder_root.h"
#include "engine/fs/safe_path.h"
#include "persist/resource_manager.h"

namespace ADV::Manager {
namespace {

constexpr std::string_view kGameFolder = "game folder";
constexpr std::string_view kExternalFolder = "external folder";

std::string_view WithoutLeadingSlashes(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return path;
}

// Checked once here so that a refused path is reported once, not once per extension tried.
bool StaysInside(std::string_view path, std::string_view where) {
  if (Engine::SafePath::Normalize(path)) return true;
  Engine::Log::Error("refused the path \"" + std::string(path) + "\": it leaves the " +
                     std::string(where));
  return false;
}

// The first candidate that can be read wins, so the order of kind.extensions is an order of
// preference. With extensions ".png" and ".jpg", "bg/room" is tried as "bg/room.png" and then
// "bg/room.jpg"; the bare path goes first, but only if the kind accepts it. The asset carries the
// name that matched, not the one asked for.
std::optional<BinaryAsset> ReadFromFolder(const Engine::FolderRoot& root, std::string_view path,
                                          const AssetKind& kind, std::string_view where) {
  if (!StaysInside(path, where)) return std::nullopt;
  const auto read = [&](std::string candidate) -> std::optional<BinaryAsset> {
    std::optional<Engine::Bytes> bytes = root.ReadFile(candidate);
    if (!bytes) return std::nullopt;
    return BinaryAsset{std::move(*bytes), std::move(candidate)};
  };
  if (kind.Accepts(path)) {
    if (auto file = read(std::string(path))) return file;
  }
  for (std::string_view extension : kind.extensions) {
    // An empty extension would only give the bare path again, which was dealt with above.
    if (extension.empty()) continue;
    if (auto file = read(std::string(path) + std::string(extension))) return file;
  }
  return std::nullopt;
}

// A listed file that cannot be read is left out and the rest still load, so the result may be
// shorter than the listing.
std::vector<BinaryAsset> ReadAllFromFolder(const Engine::FolderRoot& root, std::string_view folder,
                                           const AssetKind& kind) {
  std::vector<BinaryAsset> files;
  for (std::string& file : root.ListFiles(folder)) {
    if (!kind.Accepts(file)) continue;
    if (std::optional<Engine::Bytes> bytes = root.ReadFile(file)) {
      files.push_back(BinaryAsset{std::move(*bytes), std::move(file)});
    }
  }
  return files;
}

std::optional<BinaryAsset> ReadFromArchive(const AssetArchive& archive, std::string_view name,
                                           const AssetKind& kind) {
  std::optional<std::string> entry = archive.Find(name, kind);
  if (!entry) return std::nullopt;
  std::optional<Engine::Bytes> bytes = archive.Read(*entry);
  if (!bytes) return std::nullopt;
  return BinaryAsset{std::move(*bytes), std::move(*entry)};
}

std::vector<BinaryAsset> ReadAllFromArchive(const AssetArchive& archive, std::string_view prefix,
                                            const AssetKind& kind) {
  std::vector<BinaryAsset> files;
  for (const std::string& entry : archive.Entries()) {
    // The prefix is compared as text, with no regard to folder boundaries: "bg" matches both
    // "bg/a.png" and "bg2/a.png", and an empty prefix matches every entry.
    if (!entry.starts_with(prefix) || !kind.Accepts(entry)) continue;
    if (std::optional<Engine::Bytes> bytes = archive.Read(entry)) {
      files.push_back(BinaryAsset{std::move(*bytes), entry});
    }
  }
  return files;
}

// The external file a loader's path names: the system prefix that the look-up put in front
// comes off again, and what is left must lie in the external folder.
std::optional<std::string> ExternalRelativePath(std::string_view path) {
  // The prefix is cut off by its length alone, without being compared, so the path must really
  // begin with it. The minimum keeps a shorter path from being cut past its end, which would be
  // undefined; such a path becomes empty.
  path.remove_prefix(std::min(ResourceManager::SystemResourcePath().size(), path.size()));
  std::optional<std::string> relative = ResourceManager::ExternalFolder().Relativize(path);
  if (!relative) {
    Engine::Log::Error("refused the external file \"" + std::string(path) +
                       "\": it is not in the external folder");
  }
  return relative;
}

}  // namespace

std::optional<BinaryAsset> ResourceLoader::LoadExternal(const AssetKind& kind) const {
  if (!path_) return std::nullopt;
  const std::optional<std::string> relative = ExternalRelativePath(*path_);
  if (!relative) return std::nullopt;
  return ReadFromFolder(ResourceManager::ExternalFolder(), *relative, kind, kExternalFolder);
}

std::optional<BinaryAsset> ResourceLoader::LoadFile(const AssetKind& kind) const {
  if (namespace_ == kExternalNamespace) {
    if (std::optional<BinaryAsset> file = LoadExternal(kind)) return file;
    // Kinds that fall back go on below with the whole stored path, system prefix included, since
    // the cut was made on a local view.
    if (!kind.externalFallsBack) return std::nullopt;
  }
  if (!path_) return std::nullopt;
  const std::string_view path = WithoutLeadingSlashes(*path_);
  if (bundle_) return ReadFromArchive(*bundle_, path, kind);
  return ReadFromFolder(ResourceManager::GameFolder(), path, kind, kGameFolder);
}

// No value means there is no path or it was refused; an empty list means nothing matched. Unlike
// LoadFile, the external namespace never falls back to another source here.
std::optional<std::vector<BinaryAsset>> ResourceLoader::LoadAllFiles(const AssetKind& kind) const {
  if (!path_) return std::nullopt;
  if (namespace_ == kExternalNamespace) {
    const std::optional<std::string> relative = ExternalRelativePath(*path_);
    if (!relative) return std::nullopt;
    return ReadAllFromFolder(ResourceManager::ExternalFolder(), *relative, kind);
  }
  // Leading slashes come off here as for a single load: a listed path means the same folder
  // with or without them.
  const std::string_view path = WithoutLeadingSlashes(*path_);
  if (bundle_) return ReadAllFromArchive(*bundle_, path, kind);
  // Only the game folder needs this check: the external path has been through Relativize, and an
  // archive prefix is just compared with entry names.
  if (!StaysInside(path, kGameFolder)) return std::nullopt;
  return ReadAllFromFolder(ResourceManager::GameFolder(), path, kind);
}

// Lists the names LoadFile would try, in the same order and without reading anything, so a change
// to the search order there must be made here too. External names keep their system prefix.
std::vector<std::string> ResourceLoader::Candidates(const AssetKind& kind) const {
  std::vector<std::string> names;
  if (!path_) return names;
  const auto each = [&](std::string_view head, std::string_view path) {
    if (kind.Accepts(path)) names.push_back(std::string(head) + std::string(path));
    for (std::string_view extension : kind.extensions) {
      if (!extension.empty()) names.push_back(std::string(head) + std::string(path) + std::string(extension));
    }
  };
  if (namespace_ == kExternalNamespace) {
    each("External: ", *path_);
    if (!kind.externalFallsBack) return names;
  }
  const std::string_view path = WithoutLeadingSlashes(*path_);
  const std::string head = bundle_ ? std::filesystem::path(bundle_->Location()).filename().string() + "/" : "";
  each(head, path);
  return names;
}

// Takes the full path as it stands: no system prefix is cut off, unlike in ExternalRelativePath,
// and no extensions are tried.
std::optional<std::string> ResourceLoader::LoadTextFromExternal(std::string_view fullPath) {
  const std::optional<std::string> relative = ResourceManager::ExternalFolder().Relativize(fullPath);
  if (!relative) {
    Engine::Log::Error("refused the external file \"" + std::string(fullPath) +
                       "\": it is not in the external folder");
    return std::nullopt;
  }
  std::optional<Engine::Bytes> bytes = ResourceManager::ExternalFolder().ReadFile(*relative);
  if (!bytes) return std::nullopt;
  return DecodeText(*bytes);
}

}  // namespace ADV::Manager
