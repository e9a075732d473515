// A packed asset archive as the resource layer uses it: a zip file with an index that finds an
// asset by its path or by its bare name, whatever the file's extension. Archives are shared:
// opening a file that is open already gives the same object.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/bytes.h"
#include "persist/asset_kind.h"

namespace Engine {
class ZipArchive;
}

namespace ADV::Manager {

class AssetArchive {
 public:
  // The archive in `file`; none, with a logged error, when it cannot be opened. `where` heads
  // the messages of the opening, as for Engine::ZipArchive::Open.
  static std::shared_ptr<const AssetArchive> Open(const std::filesystem::path& file,
                                                  std::string_view where = {});
  ~AssetArchive();
  AssetArchive(const AssetArchive&) = delete;
  AssetArchive& operator=(const AssetArchive&) = delete;

  const std::string& Location() const;
  // Every file entry, sorted: the archive's order.
  const std::vector<std::string>& Entries() const;
  // The entry that holds the asset `name` of this kind: the entry `name` itself when its
  // extension fits, else `name` with one of the kind's extensions, else (for a bare name)
  // the first entry in any folder whose file name without extension is `name`.
  std::optional<std::string> Find(std::string_view name, const AssetKind& kind) const;
  std::optional<Engine::Bytes> Read(std::string_view entry) const;

 private:
  explicit AssetArchive(std::shared_ptr<const Engine::ZipArchive> zip);

  std::shared_ptr<const Engine::ZipArchive> zip_;
  std::unordered_map<std::string, std::vector<std::string>> entriesByStem_;
};

// An archive handle as the file tables and the call stack keep it; none for no archive.
using AssetBundle = std::shared_ptr<const AssetArchive>;

}  // namespace ADV::Manager
