/*
 * Finds a picture's dimensions from header bytes alone. The PNG check comes first and reads fixed
 * offsets; if it yields nothing, the JPEG check walks from segment to segment until a frame header
 * turns up. Input that is cut short or malformed gives no size.
 */
#include "engine/core/image_size.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Engine {

namespace {

// The caller must have checked that at + count lies within the bytes; count is at most 4, or high
// bytes would be shifted out.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

std::optional<ImageSize> PngSize(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, then the IHDR chunk: length, type, width, height.
  if (bytes.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return std::nullopt;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
  const std::uint32_t width = BigEndian(bytes, 16, 4);
  const std::uint32_t height = BigEndian(bytes, 20, 4);
  // The upper limit keeps both values within int for the casts below.
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

bool IsStartOfFrame(std::uint8_t marker) {
  // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> JpegSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // The length counts its own two bytes but not the marker's two, so less than 2 is malformed,
    // and a length of 16 moves on by 18.
    const std::size_t length = BigEndian(bytes, at + 2, 2);
    if (length < 2) return std::nullopt;
    if (IsStartOfFrame(marker)) {
      if (at + 9 > bytes.size()) return std::nullopt;
      // Marker, length and a precision byte take 5 bytes; height then comes before width.
      const int height = static_cast<int>(BigEndian(bytes, at + 5, 2));
      const int width = static_cast<int>(BigEndian(bytes, at + 7, 2));
      if (width == 0 || height == 0) return std::nullopt;
      return ImageSize{width, height};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes) {
  if (auto size = PngSize(bytes)) return size;
  return JpegSize(bytes);
}

}  // namespace Engine
