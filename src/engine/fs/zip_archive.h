// A zip archive of assets, opened read-only. The library behind it keeps one global search
// path; each archive gets a mount point of its own there, and an archive file that is already
// open is shared rather than mounted twice.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/fs/bytes.h"

namespace Engine {

class ZipArchive {
 public:
  // The archive in `file`; none, with a logged error, when it is not a readable archive.
  static std::shared_ptr<const ZipArchive> Open(const std::filesystem::path& file);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The archive file's full path.
  const std::string& Location() const { return location_; }
  // Every file entry as a '/'-separated path, sorted. Entries whose names would lead out of
  // the archive are left out.
  const std::vector<std::string>& Entries() const { return entries_; }
  bool Contains(std::string_view entry) const;
  // The entry's content; none when it is missing, and also (logged) when `entry` would leave
  // the archive.
  std::optional<Bytes> Read(std::string_view entry) const;

 private:
  ZipArchive(std::string location, std::string mountPoint);
  void ListEntries(const std::string& folder);

  std::string location_;
  std::string mountPoint_;
  std::vector<std::string> entries_;
  std::unordered_set<std::string> entrySet_;
};

}  // namespace Engine
