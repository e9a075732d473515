// Feeds arbitrary bytes to the game's file list as the resource layer reads it (decoded as a
// text asset), makes it the game's own table and resolves names through it, and builds the
// tables a folder listing of the same paths would give. Besides memory errors it traps when a
// guarantee breaks: a name found in the table resolves to a place (a resource path under the
// game's resource folder, a loose file, or an archive's asset), a name that is not there
// resolves to nothing, and a listing's table holds each file under its name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bytes.h"
#include "persist/asset_kind.h"
#include "persist/asset_types.h"
#include "persist/file_list_reader.h"
#include "persist/resource_manager.h"
#include "quiet_log.h"

namespace {

using ADV::Manager::FileListReader;
using ADV::Manager::FileTable;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckResolved(const FileTable& table) {
  int asked = 0;
  for (const auto& [name, info] : table) {
    if (++asked > 64) break;
    const ADV::Manager::ResourceLoader loader = ResourceManager::ResolveLocation(name);
    // A name with a '/' asks the archive imported under the part before it ("/name": none, so
    // the game's own table), and none is imported here.
    if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
      if (slash > 0) Check(loader.IsEmpty());
      continue;
    }
    Check(!loader.IsEmpty());
    if (info.type == ADV::Manager::kExternalType) {
      Check(loader.Path() == info.path && loader.Namespace() == "External");
    } else if (info.type != ADV::Manager::kAssetsType) {
      Check(loader.Path() == ResourceManager::SystemResourcePath() + info.path);
    }
  }
  Check(ResourceManager::ResolveLocation("\x01not listed").IsEmpty() || table.contains("\x01not listed"));
}

void CheckListing(const FileTable& table) {
  std::vector<std::string> files;
  for (const auto& [name, info] : table) {
    if (files.size() >= 256) break;
    files.push_back(info.path);
  }
  for (const auto& [name, info] : FileListReader::FromListing(files, "Resources", "fuzz")) {
    Check(!name.empty() && name == ADV::Manager::AssetKind::Stem(info.path + ".x"));
  }
  for (const auto& [name, info] : FileListReader::FromExternalListing(files, "external/")) {
    Check(!name.empty() && info.path.starts_with("external/") && name == ADV::Manager::AssetKind::Stem(info.path));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string text = ADV::Manager::DecodeText(Engine::Bytes(data, data + size));
  FileListReader::Parsed parsed = FileListReader::Parse(text, "FileList.json");
  Check(parsed.table.has_value() != !parsed.error.empty());
  if (!parsed.table) return 0;
  ResourceManager::Reset();
  ResourceManager::SystemFiles(*parsed.table);
  CheckResolved(*parsed.table);
  CheckListing(*parsed.table);
  ResourceManager::Reset();
  return 0;
}
