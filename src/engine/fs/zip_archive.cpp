/*
 * Opens zip files through PhysFS and serves their entries by normalized path. Open looks in a
 * table of weak pointers for an archive that is still alive, and otherwise starts the library if
 * needed, mounts the file and lists its entries once. Contains and Read then answer from that list
 * before PhysFS is asked for anything. The destructor undoes the mount, and the last archive to
 * close also stops the library if this code started it.
 */
#include "engine/fs/zip_archive.h"

#include <physfs.h>

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/fs/safe_path.h"

namespace Engine {
namespace {

// The archives mounted now, by file. Never destroyed: archives held by static objects close
// during exit, after function-local statics of this file may already be gone.
struct MountTable {
  std::unordered_map<std::string, std::weak_ptr<const ZipArchive>> open;
  unsigned nextMount = 0;
  bool ownsLibrary = false;
};

MountTable& Mounts() {
  static auto* table = new MountTable;
  return *table;
}

std::string LastError() {
  return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// Leaves `ownsLibrary` false when PhysFS was already running, so that closing archives does not
// stop it under its other user.
bool StartLibrary(MountTable& table) {
  if (PHYSFS_isInit() != 0) return true;
  if (PHYSFS_init(nullptr) == 0) {
    Log::Error("cannot start the archive reader: " + LastError());
    return false;
  }
  table.ownsLibrary = true;
  return true;
}

bool HasUnsafePart(std::string_view name) {
  return name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
         name.find('\\') != std::string_view::npos;
}

// Copies the name into the vector behind `data`; PHYSFS_ENUM_OK asks for the next one.
PHYSFS_EnumerateCallbackResult CollectName(void* data, const char*, const char* name) {
  static_cast<std::vector<std::string>*>(data)->push_back(name);
  return PHYSFS_ENUM_OK;
}

}  // namespace

ZipArchive::ZipArchive(std::string location, std::string mountPoint)
    : location_(std::move(location)), mountPoint_(std::move(mountPoint)) {}

ZipArchive::~ZipArchive() {
  MountTable& table = Mounts();
  // Erased before the test below, which has to see an empty table when this was the last archive.
  table.open.erase(location_);
  PHYSFS_unmount(location_.c_str());
  if (table.open.empty() && table.ownsLibrary) {
    PHYSFS_deinit();
    table.ownsLibrary = false;
  }
}

std::shared_ptr<const ZipArchive> ZipArchive::Open(const std::filesystem::path& file) {
  std::error_code ec;
  // The full path is the table's key, so a relative and an absolute spelling of one file share a
  // mount.
  const std::string location = std::filesystem::weakly_canonical(file, ec).string();
  if (ec || !std::filesystem::is_regular_file(location, ec)) {
    Log::Error("cannot open the archive " + file.string() + ": no such file");
    return nullptr;
  }
  MountTable& table = Mounts();
  if (auto it = table.open.find(location); it != table.open.end()) {
    if (auto shared = it->second.lock()) return shared;
  }
  if (!StartLibrary(table)) return nullptr;
  // The number goes up even when the mount fails, so a mount point is not used twice.
  const std::string mountPoint = "/archive" + std::to_string(table.nextMount++);
  if (PHYSFS_mount(location.c_str(), mountPoint.c_str(), 1) == 0) {
    // The error text is fetched before PHYSFS_deinit, which would discard it.
    Log::Error("cannot open the archive " + location + ": " + LastError());
    if (table.open.empty() && table.ownsLibrary) {
      PHYSFS_deinit();
      table.ownsLibrary = false;
    }
    return nullptr;
  }
  // The constructor is private, so make_shared cannot call it. From here on the destructor takes
  // care of unmounting.
  std::shared_ptr<ZipArchive> archive(new ZipArchive(location, mountPoint));
  // Held weakly: the table finds an open archive but does not keep it open.
  table.open[location] = archive;
  archive->ListEntries("");
  std::sort(archive->entries_.begin(), archive->entries_.end());
  archive->entrySet_.insert(archive->entries_.begin(), archive->entries_.end());
  return archive;
}

// Walks the mounted tree depth first and stores paths relative to the archive: `a.png` in the
// folder `img` becomes `img/a.png`.
void ZipArchive::ListEntries(const std::string& folder) {
  std::vector<std::string> names;
  const std::string mounted = folder.empty() ? mountPoint_ : mountPoint_ + "/" + folder;
  PHYSFS_enumerate(mounted.c_str(), CollectName, &names);
  for (const std::string& name : names) {
    const std::string entry = folder.empty() ? name : folder + "/" + name;
    // Read normalizes what it is asked for, so a name with a backslash or a ".." could be listed
    // but never found again.
    if (HasUnsafePart(name)) {
      Log::Error("archive " + location_ + ": left out the entry \"" + entry +
                 "\", its name leads out of the archive");
      continue;
    }
    PHYSFS_Stat stat;
    // An entry that cannot be examined is passed over without a log line, and so is anything that
    // is neither a folder nor a regular file.
    if (PHYSFS_stat((mountPoint_ + "/" + entry).c_str(), &stat) == 0) continue;
    if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY) {
      ListEntries(entry);
    } else if (stat.filetype == PHYSFS_FILETYPE_REGULAR) {
      entries_.push_back(entry);
    }
  }
}

bool ZipArchive::Contains(std::string_view entry) const {
  const auto normal = SafePath::Normalize(entry);
  return normal && entrySet_.count(*normal) != 0;
}

std::optional<Bytes> ZipArchive::Read(std::string_view entry) const {
  const auto normal = SafePath::Normalize(entry);
  if (!normal) {
    Log::Error("archive " + location_ + ": refused the entry \"" + std::string(entry) +
               "\", it leads out of the archive");
    return std::nullopt;
  }
  // A missing entry is not logged, unlike a refused one, so callers can probe for files.
  if (entrySet_.count(*normal) == 0) return std::nullopt;
  PHYSFS_File* file = PHYSFS_openRead((mountPoint_ + "/" + *normal).c_str());
  if (file == nullptr) return std::nullopt;
  const PHYSFS_sint64 length = PHYSFS_fileLength(file);
  Bytes bytes(length > 0 ? static_cast<std::size_t>(length) : 0);
  // An empty entry skips the read and gives an empty buffer, which is not the same as none.
  const PHYSFS_sint64 read =
      bytes.empty() ? 0 : PHYSFS_readBytes(file, bytes.data(), static_cast<PHYSFS_uint64>(bytes.size()));
  PHYSFS_close(file);
  // Catches a short read as well as the -1 of a failed one, so partial content is never returned.
  if (read != static_cast<PHYSFS_sint64>(bytes.size())) {
    Log::Error("archive " + location_ + ": cannot read \"" + *normal + "\": " + LastError());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace Engine
