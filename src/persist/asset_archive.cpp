#include "persist/asset_archive.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/fs/safe_path.h"
#include "engine/fs/zip_archive.h"

namespace ADV::Manager {

AssetArchive::AssetArchive(std::shared_ptr<const Engine::ZipArchive> zip) : zip_(std::move(zip)) {
  for (const std::string& entry : zip_->Entries()) {
    entriesByStem_[std::string(AssetKind::Stem(entry))].push_back(entry);
  }
}

AssetArchive::~AssetArchive() = default;

std::shared_ptr<const AssetArchive> AssetArchive::Open(const std::filesystem::path& file,
                                                       std::string_view where) {
  // Kept by location while someone holds the archive, so that importing it again in the next
  // script costs no new index.
  static std::unordered_map<std::string, std::weak_ptr<const AssetArchive>> open;
  std::shared_ptr<const Engine::ZipArchive> zip = Engine::ZipArchive::Open(file, where);
  if (!zip) return nullptr;
  std::weak_ptr<const AssetArchive>& slot = open[zip->Location()];
  if (auto shared = slot.lock()) return shared;
  std::shared_ptr<const AssetArchive> archive(new AssetArchive(std::move(zip)));
  slot = archive;
  return archive;
}

const std::string& AssetArchive::Location() const { return zip_->Location(); }

const std::vector<std::string>& AssetArchive::Entries() const { return zip_->Entries(); }

std::optional<std::string> AssetArchive::Find(std::string_view name, const AssetKind& kind) const {
  const std::optional<std::string> normal = Engine::SafePath::Normalize(name);
  if (!normal) {
    Engine::Log::Error("archive " + Location() + ": refused the asset \"" + std::string(name) +
                       "\", it leads out of the archive");
    return std::nullopt;
  }
  if (kind.Accepts(*normal) && zip_->Contains(*normal)) return normal;
  for (std::string_view extension : kind.extensions) {
    // An empty extension would only give the name itself again, which the check above has already
    // judged.
    if (extension.empty()) continue;
    std::string candidate = *normal + std::string(extension);
    if (zip_->Contains(candidate)) return candidate;
  }
  if (normal->find('/') != std::string::npos) return std::nullopt;
  // The keys have neither folder nor extension: "bg01" finds "images/bg01.png", while "bg01.png"
  // does not, as that entry's key is "bg01".
  const auto stem = entriesByStem_.find(*normal);
  if (stem == entriesByStem_.end()) return std::nullopt;
  for (const std::string& entry : stem->second) {
    if (kind.Accepts(entry)) return entry;
  }
  return std::nullopt;
}

std::optional<Engine::Bytes> AssetArchive::Read(std::string_view entry) const {
  return zip_->Read(entry);
}

}  // namespace ADV::Manager
