/*
 * Opens zip files through PhysFS, but trusts its own reading of the zip's table for what they
 * hold. Open looks the file up in a process-wide mount table, shares the archive if it is still
 * alive, and otherwise parses the table, mounts the file and admits the entries that pass the
 * checks. Contains and Read then consult only the admitted entries. Closing an archive unmounts
 * it, and the last one to close stops the library if this code started it.
 */
#include "engine/fs/zip_archive.h"

#include <physfs.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/fs/safe_path.h"
#include "engine/fs/zip_limits.h"

namespace Engine {
namespace {

// The archives mounted now, by file. Never destroyed: archives held by static objects close
// during exit, after function-local statics of this file may already be gone.
struct MountTable {
  // Weak, so that the table does not keep an archive open; the destructor removes the entry.
  std::unordered_map<std::string, std::weak_ptr<const ZipArchive>> open;
  // Counts up and is not given back on close, so a new mount point does not repeat an earlier one.
  unsigned nextMount = 0;
  // Set only when StartLibrary did the starting; a library that was already running is left
  // running.
  bool ownsLibrary = false;
};

MountTable& Mounts() {
  static auto* table = new MountTable;
  return *table;
}

// PhysFS clears its error code when it is asked for, so this can be called only once per failure.
std::string LastError() {
  return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

bool StartLibrary(MountTable& table) {
  if (PHYSFS_isInit() != 0) return true;
  if (PHYSFS_init(nullptr) == 0) {
    Log::Error("cannot start the archive reader: " + LastError());
    return false;
  }
  table.ownsLibrary = true;
  return true;
}

// A message about the archive at `location`: located at `where`, the script line that asked for
// it ("scripts/main.txt:12"), when one did, else at the archive itself.
void Say(Log::Level level, std::string_view where, const std::string& location, const std::string& text) {
  if (!where.empty()) {
    Log::At(level, Log::Location{std::string(where)}, "the archive " + location + ": " + text);
    return;
  }
  Log::At(level, Log::Location{location}, text);
}

std::string Size(std::uint64_t bytes) { return std::to_string(bytes) + " bytes"; }

}  // namespace

ZipArchive::ZipArchive(std::string location, std::string mountPoint)
    : location_(std::move(location)), mountPoint_(std::move(mountPoint)) {}

ZipArchive::~ZipArchive() {
  MountTable& table = Mounts();
  // Erased before the test below, so that the last archive finds the table empty. The unmount has
  // to come before the library stops.
  table.open.erase(location_);
  PHYSFS_unmount(location_.c_str());
  if (table.open.empty() && table.ownsLibrary) {
    PHYSFS_deinit();
    table.ownsLibrary = false;
  }
}

std::shared_ptr<const ZipArchive> ZipArchive::Open(const std::filesystem::path& file, std::string_view where) {
  std::error_code ec;
  // The canonical path is the key of the mount table, so "a/../x.zip" and "x.zip" find the same
  // archive.
  const std::string location = std::filesystem::weakly_canonical(file, ec).string();
  if (ec || !std::filesystem::is_regular_file(location, ec)) {
    Say(Log::Level::Error, where, file.string(), "cannot open the archive: no such file");
    return nullptr;
  }
  MountTable& table = Mounts();
  if (auto it = table.open.find(location); it != table.open.end()) {
    if (auto shared = it->second.lock()) {
      // Repeated for a shared archive, so that each place asking for it learns what was left out.
      shared->Report(where);
      return shared;
    }
  }
  // Parsed before the library is started or the file mounted, so a damaged table needs nothing
  // undone.
  const ZipDirectory directory = ZipDirectory::Read(location);
  if (!directory.Error().empty()) {
    Say(Log::Level::Error, where, location, "cannot open the archive: " + directory.Error());
    return nullptr;
  }
  if (!StartLibrary(table)) return nullptr;
  const std::string mountPoint = "/archive" + std::to_string(table.nextMount++);
  if (PHYSFS_mount(location.c_str(), mountPoint.c_str(), 1) == 0) {
    Say(Log::Level::Error, where, location, "cannot open the archive: " + LastError());
    // Stops a library started just for this attempt; with other archives in the table it must go
    // on running.
    if (table.open.empty() && table.ownsLibrary) {
      PHYSFS_deinit();
      table.ownsLibrary = false;
    }
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<ZipArchive> archive(new ZipArchive(location, mountPoint));
  table.open[location] = archive;
  // Needs the mount in place, because Refusal asks the library about each entry.
  archive->Admit(directory);
  archive->Report(where);
  return archive;
}

void ZipArchive::Admit(const ZipDirectory& directory) {
  // Sums admitted entries only; a refused one uses up none of the archive's allowance.
  std::uint64_t claimed = 0;
  std::size_t unnamed = 0;
  for (const ZipDirectory::Entry& entry : directory.Entries()) {
    if (entry.folder) continue;
    if (std::optional<std::string> why = Refusal(entry, claimed)) {
      if (leftOut_.size() < ZipLimits::kMaxNamedProblems) {
        leftOut_.push_back("left out the entry \"" + entry.name + "\": " + *why);
      } else {
        ++unnamed;
      }
      continue;
    }
    claimed += entry.size;
    entries_.push_back(entry.name);
    sizes_.emplace(entry.name, entry.size);
  }
  if (unnamed > 0) leftOut_.push_back("left out " + std::to_string(unnamed) + " more entries");
  std::sort(entries_.begin(), entries_.end());
}

// Gives the reason to leave an entry out, or none to admit it. The checks on the table's own
// claims come first and the library is asked last.
std::optional<std::string> ZipArchive::Refusal(const ZipDirectory::Entry& entry, std::uint64_t claimedSoFar) const {
  const std::optional<std::string> normal = SafePath::Normalize(entry.name);
  if (!normal) return "its name leads out of the archive";
  // Contains and Read look names up in normal form, so an entry stored as "a//b" could not be
  // found under its own name.
  if (*normal != entry.name) return "its name is not a plain path (an empty, \".\" or \"\\\" part)";
  if (entry.size > ZipLimits::kMaxEntryBytes) {
    return "it claims " + Size(entry.size) + ", more than the " + Size(ZipLimits::kMaxEntryBytes) +
           " one entry may hold";
  }
  // Saturates instead of wrapping: a packed size near 2^64 is as much a lie as any.
  const std::uint64_t packed = std::min(entry.packedSize, ZipLimits::kMaxEntryBytes);
  // An entry with 0 packed bytes may still claim up to the slack.
  if (entry.size > packed * ZipLimits::kMaxInflation + ZipLimits::kInflationSlack) {
    return "it claims " + Size(entry.size) + ", more than its " + Size(entry.packedSize) +
           " of packed data can give";
  }
  // Cannot wrap: each admitted entry was at most what remained, so `claimedSoFar` does not exceed
  // the archive limit. Adding the two sizes instead would need its own overflow check.
  if (entry.size > ZipLimits::kMaxArchiveBytes - claimedSoFar) {
    return "with it the entries would claim more than the " + Size(ZipLimits::kMaxArchiveBytes) +
           " an archive may hold";
  }
  PHYSFS_Stat stat;
  if (PHYSFS_stat((mountPoint_ + "/" + entry.name).c_str(), &stat) == 0 ||
      stat.filetype != PHYSFS_FILETYPE_REGULAR) {
    return "the archive reader does not see it as a file";
  }
  return std::nullopt;
}

void ZipArchive::Report(std::string_view where) const {
  for (const std::string& line : leftOut_) Say(Log::Level::Warning, where, location_, line);
}

bool ZipArchive::Contains(std::string_view entry) const {
  // The query is normalized first, so "./a\b" finds the entry "a/b".
  const auto normal = SafePath::Normalize(entry);
  return normal && sizes_.count(*normal) != 0;
}

std::optional<Bytes> ZipArchive::Read(std::string_view entry) const {
  const auto normal = SafePath::Normalize(entry);
  if (!normal) {
    Say(Log::Level::Error, {}, location_,
        "refused the entry \"" + std::string(entry) + "\", it leads out of the archive");
    return std::nullopt;
  }
  const auto claimed = sizes_.find(*normal);
  // A missing entry gives none without a log line, unlike the failures below.
  if (claimed == sizes_.end()) return std::nullopt;
  const std::uint64_t size = claimed->second;
  const auto fail = [&](const std::string& why) -> std::optional<Bytes> {
    Say(Log::Level::Error, {}, location_, "cannot read \"" + *normal + "\": " + why);
    return std::nullopt;
  };
  // The deleter closes the file on each of the returns below.
  std::unique_ptr<PHYSFS_File, int (*)(PHYSFS_File*)> file(
      PHYSFS_openRead((mountPoint_ + "/" + *normal).c_str()), &PHYSFS_close);
  if (!file) return fail(LastError());
  const PHYSFS_sint64 length = PHYSFS_fileLength(file.get());
  // PhysFS gives -1 for a length it cannot tell; the message shows that as 0.
  if (length < 0 || static_cast<std::uint64_t>(length) != size) {
    return fail("the archive reader sees " + Size(static_cast<std::uint64_t>(std::max<PHYSFS_sint64>(length, 0))) +
                " where the table claims " + Size(size));
  }
  // The size is checked against the limits and the packed data; the buffer still grows one
  // piece at a time, so that data which ends early costs only what came out.
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  // An entry of size 0 skips the loop and comes back as empty content, not as none.
  while (bytes.size() < size) {
    const std::size_t piece = static_cast<std::size_t>(
        std::min<std::uint64_t>(ZipLimits::kReadChunkBytes, size - bytes.size()));
    const std::size_t at = bytes.size();
    bytes.resize(at + piece);
    if (PHYSFS_readBytes(file.get(), bytes.data() + at, piece) != static_cast<PHYSFS_sint64>(piece)) {
      return fail("its data ends before the " + Size(size) + " it claims (" + LastError() + ")");
    }
  }
  return bytes;
}

}  // namespace Engine
