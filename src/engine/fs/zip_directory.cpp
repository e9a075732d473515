/*
 * Finds the table of contents of a zip file from the file's end and decodes it into entries,
 * without unpacking anything. Parse (bytes in memory) and Read (a file on disk) each wrap their
 * input in a Source and hand it to ParseFrom. From there FindTable locates the end record, going
 * over to the Zip64 records when a locator stands before it, and ReadEntries decodes the table.
 * The first problem becomes the error text, and a directory with an error has no entries.
 */
#include "engine/fs/zip_directory.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/fs/zip_limits.h"

namespace Engine {
namespace {

// Signatures are compared as little-endian numbers: 0x06054b50 stands in the file as the bytes 50
// 4B 05 06.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint16_t kZip64ExtraTag = 0x0001;
// These sizes cover the fixed parts only; an end record's comment and an entry's name, extra field
// and comment come on top.
constexpr std::uint64_t kEndBytes = 22;
constexpr std::uint64_t kLocatorBytes = 20;
constexpr std::uint64_t kZip64EndBytes = 56;
constexpr std::uint64_t kEntryBytes = 46;
constexpr std::uint64_t kMaxCommentBytes = 0xFFFF;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
// Where the library looks for a Zip64 end record it did not find at its stated place.
constexpr std::uint64_t kZip64EndSearchBytes = 256 * 1024;

// Little-endian fields of a record, read in order; once a read runs past the end every later
// read gives 0 and the reader stays failed.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Take(std::size_t width) {  // at most 8 bytes
    // `at_` does not pass the size, so the subtraction cannot wrap, while `at_ + width` could for
    // a huge width.
    if (failed_ || bytes_.size() - at_ < width) {
      failed_ = true;
      return 0;
    }
    std::uint64_t value = 0;
    // The first byte is the lowest: 50 4B gives 0x4B50.
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += width;
    return value;
  }
  void Skip(std::size_t count) { Bytes(count); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::uint64_t U64() { return Take(8); }
  // The result points into the reader's input without a copy, so it is valid only as long as that
  // input.
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (failed_ || bytes_.size() - at_ < count) {
      failed_ = true;
      return {};
    }
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  bool Failed() const { return failed_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The clamp keeps subspan within its precondition; a position at or past the end reads as 0,
  // which matches none of the signatures.
  return FieldReader(bytes.subspan(std::min(at, bytes.size()))).U32();
}

std::string Count(std::uint64_t value) { return std::to_string(value); }

}  // namespace

// The bytes of the zip file, read by position.
class ZipDirectory::Source {
 public:
  using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;
  Source(std::uint64_t size, ReadAt read) : size_(size), read_(std::move(read)) {}
  std::uint64_t Size() const { return size_; }
  // `count` bytes from `offset`; none when they are not all in the file.
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t count) {
    // The offset is checked first so that the subtraction cannot wrap; `offset + count` could,
    // with values taken from a damaged file.
    if (offset > size_ || count > size_ - offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    if (!read_(offset, bytes)) return std::nullopt;
    return bytes;
  }

 private:
  std::uint64_t size_;
  ReadAt read_;
};

namespace {

// `offset` counts from the start of the file, already corrected for data standing before the
// archive. `zip64` tells ReadEntries to look for 64-bit sizes in the extra fields.
struct Table {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t count = 0;
  bool zip64 = false;
};

struct TableOrError {
  Table table;
  std::string error;
};

TableOrError Fail(std::string error) { return {{}, std::move(error)}; }

// The Zip64 end record the locator at `locator` points to, where the library finds it.
std::optional<std::uint64_t> FindZip64End(ZipDirectory::Source& source, std::uint64_t locator,
                                          std::uint64_t stated) {
  const auto isEnd = [&](std::uint64_t at) {
    const auto head = source.Read(at, 4);
    return head && U32At(*head, 0) == kZip64EndSignature;
  };
  // The stated place is right when nothing precedes the archive. Otherwise the record is tried at
  // two fixed distances before the locator, 56 being a record with no extra data, and then
  // searched for.
  if (isEnd(stated)) return stated;
  for (std::uint64_t back : {std::uint64_t{56}, std::uint64_t{84}}) {
    if (locator > back && isEnd(locator - back)) return locator - back;
  }
  if (stated >= locator || locator <= 4) return std::nullopt;
  const std::uint64_t span = std::min(locator - stated, kZip64EndSearchBytes);
  const auto window = source.Read(locator - span, span);
  if (!window) return std::nullopt;
  for (std::uint64_t i = span - 4 + 1; i-- > 0;) {
    if (U32At(*window, static_cast<std::size_t>(i)) == kZip64EndSignature) return locator - span + i;
  }
  return std::nullopt;
}

TableOrError ReadZip64End(ZipDirectory::Source& source, std::uint64_t locatorAt) {
  const auto locator = source.Read(locatorAt, kLocatorBytes);
  if (!locator) return Fail("its Zip64 locator is cut off");
  FieldReader fields(*locator);
  fields.U32();
  const std::uint32_t disk = fields.U32();
  const std::uint64_t stated = fields.U64();
  const std::uint32_t disks = fields.U32();
  if (disk != 0 || disks != 1) return Fail("it spans several disks");
  const std::optional<std::uint64_t> endAt = FindZip64End(source, locatorAt, stated);
  // Data put before the archive can only move the record towards the end. A record found earlier
  // than stated is refused, which also keeps `dataStart` below from wrapping.
  if (!endAt || *endAt < stated) return Fail("its Zip64 end record is missing");
  const auto end = source.Read(*endAt, kZip64EndBytes);
  if (!end) return Fail("its Zip64 end record is cut off");
  FieldReader record(*end);
  record.U32();
  record.U64();  // the record's size
  record.U16();  // made by
  record.U16();  // needed
  const std::uint32_t thisDisk = record.U32();
  const std::uint32_t tableDisk = record.U32();
  const std::uint64_t countHere = record.U64();
  Table table;
  table.count = record.U64();
  table.size = record.U64();
  const std::uint64_t stored = record.U64();
  if (thisDisk != 0 || tableDisk != 0) return Fail("it spans several disks");
  if (countHere != table.count) return Fail("its end record counts its entries twice, differently");
  // The shift also applies to the table: a record stated at 1000 but found at 1100 gives 100, so a
  // table stored as starting at 600 is read from 700.
  const std::uint64_t dataStart = *endAt - stated;
  // Checks the start only; whether the whole table fits is settled by the read in ParseFrom.
  if (stored > source.Size() - dataStart) return Fail("its table lies outside the file");
  table.offset = stored + dataStart;
  table.zip64 = true;
  return {table, {}};
}

TableOrError FindTable(ZipDirectory::Source& source) {
  const std::uint64_t size = source.Size();
  if (size < kEndBytes) return Fail("it is too short to be a zip file");
  // The comment after the end record has a 16-bit length, so the record starts within the last 22
  // + 65535 = 65557 bytes.
  const std::uint64_t tailBytes = std::min(size, kEndBytes + kMaxCommentBytes);
  const auto tail = source.Read(size - tailBytes, tailBytes);
  if (!tail) return Fail("it cannot be read");
  std::optional<std::uint64_t> endAt;
  // Searches backwards, so the match nearest the end wins. The decrement inside the test lets the
  // unsigned index reach 0: a file of 22 bytes starts at 1 and tests position 0 alone.
  for (std::uint64_t i = tailBytes - kEndBytes + 1; i-- > 0;) {
    if (U32At(*tail, static_cast<std::size_t>(i)) == kEndSignature) {
      endAt = size - tailBytes + i;
      break;
    }
  }
  if (!endAt) return Fail("it has no zip end record");
  // The Zip64 locator, when there is one, stands directly before the end record. Finding it is
  // enough to use the Zip64 values, whatever the fields of the plain record say.
  if (*endAt >= kLocatorBytes) {
    const auto locator = source.Read(*endAt - kLocatorBytes, 4);
    if (locator && U32At(*locator, 0) == kZip64LocatorSignature) {
      return ReadZip64End(source, *endAt - kLocatorBytes);
    }
  }
  FieldReader end(std::span<const std::uint8_t>(*tail).subspan(static_cast<std::size_t>(*endAt - (size - tailBytes))));
  end.U32();
  const std::uint16_t thisDisk = end.U16();
  const std::uint16_t tableDisk = end.U16();
  const std::uint16_t countHere = end.U16();
  Table table;
  table.count = end.U16();
  table.size = end.U32();
  const std::uint64_t stored = end.U32();
  const std::uint16_t comment = end.U16();
  if (thisDisk != 0 || tableDisk != 0) return Fail("it spans several disks");
  if (countHere != table.count) return Fail("its end record counts its entries twice, differently");
  // Both terms are 64 bits wide and came from 32-bit fields, so the sum cannot wrap. Passing this
  // also means that `*endAt - table.size` below stays at 0 or above.
  if (*endAt < stored + table.size) return Fail("its table lies outside the file");
  // Bytes after the comment refuse the file.
  if (*endAt + kEndBytes + comment != size) return Fail("its end record does not end the file");
  // The table is taken to end where the end record starts: 1000 bytes before a record at 5000
  // start at 4000, even if the stored offset says 3900.
  table.offset = *endAt - table.size;  // data before the archive moves the table with it
  return {table, {}};
}

}  // namespace

ZipDirectory ZipDirectory::ParseFrom(Source& source) {
  ZipDirectory directory;
  TableOrError found = FindTable(source);
  if (!found.error.empty()) {
    directory.error_ = std::move(found.error);
    return directory;
  }
  const Table& table = found.table;
  // Has to precede the read below, which allocates as many bytes as the table claims.
  if (table.size > ZipLimits::kMaxTableBytes) {
    directory.error_ = "its table takes " + Count(table.size) + " bytes, more than the " +
                       Count(ZipLimits::kMaxTableBytes) + " a table may take";
    return directory;
  }
  // An entry takes at least 46 bytes, so 460 bytes hold at most 10. This bounds what ReadEntries
  // reserves on the word of the file.
  if (table.count > table.size / kEntryBytes) {
    directory.error_ = "its table claims " + Count(table.count) + " entries, more than its " +
                       Count(table.size) + " bytes can hold";
    return directory;
  }
  const auto bytes = source.Read(table.offset, table.size);
  // Reached chiefly by Zip64 tables, whose size has not been compared with the file's before.
  if (!bytes) {
    directory.error_ = "its table lies outside the file";
    return directory;
  }
  // The result can be dropped, since a failure is already recorded in `error_`.
  directory.ReadEntries(*bytes, table.count, table.zip64);
  return directory;
}

bool ZipDirectory::ReadEntries(std::span<const std::uint8_t> table, std::uint64_t count, bool zip64) {
  FieldReader fields(table);
  entries_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    // Also stops a table that ran out exactly between two entries, because an exhausted reader
    // gives 0 here.
    if (fields.U32() != kEntrySignature) {
      error_ = "its table is damaged at entry " + Count(i + 1);
      break;
    }
    const std::uint16_t madeBy = fields.U16();
    fields.Skip(2 + 2 + 2 + 4 + 4);  // needed, flags, method, time, checksum
    Entry entry;
    entry.packedSize = fields.U32();
    entry.size = fields.U32();
    const std::uint16_t nameBytes = fields.U16();
    const std::uint16_t extraBytes = fields.U16();
    const std::uint16_t commentBytes = fields.U16();
    fields.Skip(2 + 2 + 4);  // disk, attributes
    const std::uint32_t offset = fields.U32();
    const auto name = fields.Bytes(nameBytes);
    const auto extra = fields.Bytes(extraBytes);
    fields.Bytes(commentBytes);
    // One test covers all the reads above, as a failed reader stays failed; nothing read is used
    // before it.
    if (fields.Failed()) {
      error_ = "its table is cut off at entry " + Count(i + 1);
      break;
    }
    if (name.empty()) {
      error_ = "entry " + Count(i + 1) + " of its table has no name";
      break;
    }
    entry.name.assign(name.begin(), name.end());
    // A trailing slash marks a folder and is not kept: "sounds/" becomes "sounds" with `folder`
    // set.
    if (entry.name.back() == '/') {
      entry.folder = true;
      entry.name.pop_back();
    }
    // The high byte of `madeBy` names the host system, and 0 is the DOS family, where a backslash
    // separates folders. From other hosts it stays part of the name.
    if ((madeBy >> 8) == 0) std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
    // 0xFFFFFFFF in a 32-bit field means that the real value is in the Zip64 extra block. Without
    // Zip64 records the number is taken as it stands.
    if (zip64 && (entry.size == kSaturated32 || entry.packedSize == kSaturated32 || offset == kSaturated32)) {
      if (!ReadZip64Sizes(extra, offset, entry)) {
        error_ = "the Zip64 sizes of \"" + entry.name + "\" are missing or damaged";
        break;
      }
    }
    entries_.push_back(std::move(entry));
  }
  // Entries decoded before the problem go too, so a caller does not get half a table.
  if (!error_.empty()) entries_.clear();
  return error_.empty();
}

bool ZipDirectory::ReadZip64Sizes(std::span<const std::uint8_t> extra, std::uint32_t offset, Entry& entry) {
  FieldReader blocks(extra);
  while (!blocks.Failed()) {
    const std::uint16_t tag = blocks.U16();
    const std::uint16_t length = blocks.U16();
    const auto block = blocks.Bytes(length);
    // Also the way out when the blocks end without a Zip64 one: the next tag cannot be read and
    // the reader fails.
    if (blocks.Failed()) return false;
    if (tag != kZip64ExtraTag) continue;
    FieldReader fields(block);
    // The block holds only the values whose 32-bit fields are full, in this order. With a full
    // size and a packed size of 500, the first 8 bytes are the size and 500 stays. The offset is
    // read only to check that it is there.
    if (entry.size == kSaturated32) entry.size = fields.U64();
    if (entry.packedSize == kSaturated32) entry.packedSize = fields.U64();
    if (offset == kSaturated32) fields.U64();
    return !fields.Failed();
  }
  return false;
}

ZipDirectory ZipDirectory::Parse(std::span<const std::uint8_t> bytes) {
  // Source::Read has checked the range before this is called. Names are copied into the entries,
  // so `bytes` need not outlive the call.
  Source source(bytes.size(), [bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
  });
  return ParseFrom(source);
}

ZipDirectory ZipDirectory::Read(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (ec || !stream) {
    ZipDirectory directory;
    directory.error_ = "it cannot be read";
    return directory;
  }
  Source source(size, [&stream](std::uint64_t offset, std::span<std::uint8_t> out) {
    // A file that shrank after its size was taken gives a short read, which Source::Read turns
    // into none.
    return fseeko(stream.get(), static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(out.data(), 1, out.size(), stream.get()) == out.size();
  });
  return ParseFrom(source);
}

}  // namespace Engine
