// A read position in a byte buffer that checks every read against the bytes that are left,
// so no length taken from a file is trusted before it has been compared with the file's size.
// The first failure is kept with its offset; later reads fail without touching anything.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace ADV::Nrbf {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

  // Keeps the first message only, prefixed with where it happened; always returns false.
  bool Fail(const std::string& message, std::size_t at) {
    if (!failed_) error_ = "at byte " + std::to_string(at) + ": " + message;
    failed_ = true;
    return false;
  }
  bool Fail(const std::string& message) { return Fail(message, pos_); }

  bool Need(std::size_t count, const char* what) {
    if (!failed_ && count <= bytes_.size() - pos_) return true;
    return NotThere(count, what);
  }

  bool U8(std::uint8_t& out, const char* what) {
    if (!Need(1, what)) return false;
    out = bytes_[pos_++];
    return true;
  }

  // Little-endian unsigned integer of `size` bytes (at most 8).
  bool UInt(std::size_t size, std::uint64_t& out, const char* what) {
    if (!Need(size, what)) return false;
    out = 0;
    for (std::size_t i = 0; i < size; ++i) out |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += size;
    return true;
  }

  bool I32(std::int32_t& out, const char* what) {
    if (!Need(4, what)) return false;
    const std::uint8_t* at = bytes_.data() + pos_;
    out = static_cast<std::int32_t>(std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                                    std::uint32_t{at[3]} << 24);
    pos_ += 4;
    return true;
  }

  // A count or id that must not be negative.
  bool Count(std::int32_t& out, const char* what) {
    const std::size_t at = pos_;
    if (!I32(out, what)) return false;
    if (out < 0) return Fail(std::string(what) + " is negative (" + std::to_string(out) + ")", at);
    return true;
  }

  // A string with its length as a 7-bit encoded prefix of at most five bytes, seen in place:
  // the view lives as long as the buffer.
  bool String(std::string_view& out, const char* what) {
    // Most strings are shorter than 128 bytes: one byte of length, checked as any other.
    if (!failed_ && pos_ < bytes_.size() && bytes_[pos_] < 0x80 && bytes_[pos_] < bytes_.size() - pos_) {
      const std::size_t length = bytes_[pos_];
      out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_ + 1), length);
      pos_ += 1 + length;
      return true;
    }
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t byte = 0;
      if (!U8(byte, what)) return false;
      if (shift == 28 && byte > 0x07) return Fail(std::string(what) + ": length prefix is too large", at);
      length |= std::uint32_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    if (length > Remaining()) {
      return Fail(std::string(what) + " of " + std::to_string(length) + " bytes runs past the end (" +
                  std::to_string(Remaining()) + " left)", at);
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  bool String(std::string& out, const char* what) {
    std::string_view view;
    if (!String(view, what)) return false;
    out.assign(view);
    return true;
  }

 private:
  bool NotThere(std::size_t count, const char* what) {
    if (failed_) return false;
    return Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, " + std::to_string(Remaining()) +
                " left");
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace ADV::Nrbf
