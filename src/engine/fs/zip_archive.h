// A zip archive of assets, opened read-only. The library behind it keeps one global search
// path; each archive gets a mount point of its own there, and an archive file that is already
// open is shared rather than mounted twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/fs/zip_directory.h"

namespace Engine {

class ZipArchive {
 public:
  // The archive in `file`; none, with a logged error, when it is not a readable archive. The
  // entries left out are logged each time. `where` is what asked for the archive, the place those
  // messages are located at ("scripts/a.txt:12"); empty, they are located at the archive's path.
  static std::shared_ptr<const ZipArchive> Open(const std::filesystem::path& file,
                                                std::string_view where = {});
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The archive file's full path.
  const std::string& Location() const { return location_; }
  // Every file entry as a '/'-separated path, sorted. Entries whose names would lead out of
  // the archive, or whose claimed sizes pass the limits, are left out.
  const std::vector<std::string>& Entries() const { return entries_; }
  bool Contains(std::string_view entry) const;
  // The entry's content; none when it is missing, and also (logged) when `entry` would leave
  // the archive or its data does not match what the table claims.
  std::optional<Bytes> Read(std::string_view entry) const;
  // Why entries were left out, one line each (the last may count the rest).
  const std::vector<std::string>& LeftOut() const { return leftOut_; }

 private:
  ZipArchive(std::string location, std::string mountPoint);
  void Admit(const ZipDirectory& directory);
  std::optional<std::string> Refusal(const ZipDirectory::Entry& entry, std::uint64_t claimedSoFar) const;
  void Report(std::string_view where) const;

  std::string location_;
  std::string mountPoint_;
  std::vector<std::string> entries_;
  std::unordered_map<std::string, std::uint64_t> sizes_;  // what each entry claims once unpacked
  std::vector<std::string> leftOut_;
};

}  // namespace Engine
