// The central directory of a zip file, read on its own before the archive library sees the
// file: the names exactly as stored and the sizes each entry claims, so that what the archive
// may cost is known before any of it is read. Laid out as the archive library reads it (the
// same end record, the same Zip64 fields, data before the archive allowed), so that both agree
// on every entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class ZipDirectory {
 public:
  struct Entry {
    std::string name;          // '\\' read as '/' for entries written on DOS, as the library does
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;    // the size it claims once unpacked
    bool folder = false;       // the name ended in '/', which is not part of `name`
  };

  // The table of the zip file `file`; an error when it is missing, damaged or beyond the limits.
  static ZipDirectory Read(const std::filesystem::path& file);
  // The same, for a zip file held in memory.
  static ZipDirectory Parse(std::span<const std::uint8_t> bytes);

  const std::vector<Entry>& Entries() const { return entries_; }
  // Why there is no table; empty when there is one.
  const std::string& Error() const { return error_; }

  class Source;  // the bytes of the file, read by position

 private:
  static ZipDirectory ParseFrom(Source& source);
  bool ReadEntries(std::span<const std::uint8_t> table, std::uint64_t count, bool zip64);
  static bool ReadZip64Sizes(std::span<const std::uint8_t> extra, std::uint32_t offset, Entry& entry);

  std::vector<Entry> entries_;
  std::string error_;
};

}  // namespace Engine
