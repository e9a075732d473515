// Writes zip files for tests, including ones a real tool would never write: a table that
// claims sizes its data does not have, names that lead out of the archive, Zip64 records.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport {

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflate = true;
  // What the table claims the entry holds once unpacked, instead of the data's own size.
  std::optional<std::uint64_t> claimedSize = std::nullopt;
};

namespace ZipDetail {

inline void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string RawDeflate(const std::string& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace ZipDetail

// The zip file's bytes. With `zip64`, every size goes in a Zip64 field and the archive ends
// with the Zip64 records, so that a claim may pass 4 GB.
inline std::string MakeZip(const std::vector<ZipEntry>& entries, bool zip64 = false) {
  using ZipDetail::Put;
  constexpr std::uint64_t kSaturated = 0xFFFFFFFF;
  std::string file;
  std::string table;
  for (const ZipEntry& entry : entries) {
    const std::string packed = entry.deflate ? ZipDetail::RawDeflate(entry.data) : entry.data;
    const std::uint64_t size = entry.claimedSize.value_or(entry.data.size());
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()));
    const std::uint16_t method = entry.deflate ? 8 : 0;
    std::string zip64Extra;
    if (zip64) {
      Put(zip64Extra, 1, 2);
      Put(zip64Extra, 16, 2);
      Put(zip64Extra, size, 8);
      Put(zip64Extra, packed.size(), 8);
    }
    const std::uint64_t offset = file.size();
    // The local header says the sizes are elsewhere (0), as a streaming writer does.
    Put(file, 0x04034b50, 4);
    Put(file, zip64 ? 45 : 20, 2);
    Put(file, 0, 2);
    Put(file, method, 2);
    Put(file, 0, 4);
    Put(file, crc, 4);
    Put(file, 0, 4);
    Put(file, 0, 4);
    Put(file, entry.name.size(), 2);
    Put(file, 0, 2);
    file += entry.name;
    file += packed;

    Put(table, 0x02014b50, 4);
    Put(table, 0x0300 | 45, 2);  // made on Unix
    Put(table, zip64 ? 45 : 20, 2);
    Put(table, 0, 2);
    Put(table, method, 2);
    Put(table, 0, 4);
    Put(table, crc, 4);
    Put(table, zip64 ? kSaturated : packed.size(), 4);
    Put(table, zip64 ? kSaturated : size, 4);
    Put(table, entry.name.size(), 2);
    Put(table, zip64Extra.size(), 2);
    Put(table, 0, 2);
    Put(table, 0, 2);
    Put(table, 0, 2);
    Put(table, 0, 4);
    Put(table, offset, 4);
    table += entry.name;
    table += zip64Extra;
  }
  const std::uint64_t tableAt = file.size();
  file += table;
  if (zip64) {
    const std::uint64_t endAt = file.size();
    Put(file, 0x06064b50, 4);
    Put(file, 44, 8);
    Put(file, 45, 2);
    Put(file, 45, 2);
    Put(file, 0, 4);
    Put(file, 0, 4);
    Put(file, entries.size(), 8);
    Put(file, entries.size(), 8);
    Put(file, table.size(), 8);
    Put(file, tableAt, 8);
    Put(file, 0x07064b50, 4);
    Put(file, 0, 4);
    Put(file, endAt, 8);
    Put(file, 1, 4);
  }
  Put(file, 0x06054b50, 4);
  Put(file, 0, 2);
  Put(file, 0, 2);
  Put(file, zip64 ? 0xFFFF : entries.size(), 2);
  Put(file, zip64 ? 0xFFFF : entries.size(), 2);
  Put(file, zip64 ? kSaturated : table.size(), 4);
  Put(file, zip64 ? kSaturated : tableAt, 4);
  Put(file, 0, 2);
  return file;
}

}  // namespace TestSupport
