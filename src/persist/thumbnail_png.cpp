/*
 * Turns screenshots into PNG bytes and checks picture files that are read back. FromPicture copies
 * input that starts with the PNG signature and decodes and re-encodes anything else, returning
 * either bytes or an error. CheckFile tests fixed places at both ends of the data, in an order
 * that keeps each read inside the span.
 */
#include "persist/thumbnail_png.h"

#include <algorithm>
#include <array>

#include "engine/image/decode_limits.h"
#include "engine/image/image_decoder.h"
#include "engine/image/png_encoder.h"

namespace ADV::Manager {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Length 0, "IEND", and the chunk's fixed checksum: the last 12 bytes of every PNG.
constexpr std::array<std::uint8_t, 12> kEndChunk{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
// 8 + 4 + 4 + 13 + 4 = 33.
constexpr std::size_t kHeaderEnd = 33;  // signature, IHDR length, type, 13 bytes of data, checksum

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Each byte is widened before the shift, because a promoted signed int has no room for a top
  // byte of 0x80 or more. Bytes 0, 0, 1, 64 give 320. The caller makes sure that at + 3 is inside.
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

bool StartsWithSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

}  // namespace

ThumbnailPng ThumbnailPng::FromPicture(std::span<const std::uint8_t> picture) {
  if (StartsWithSignature(picture)) return {Engine::Bytes(picture.begin(), picture.end()), {}};
  const Engine::DecodeResult decoded = Engine::TryDecodeImage(picture, "the screenshot");
  if (!decoded.Ok()) return {{}, decoded.error};
  Engine::Bytes png = Engine::EncodePng(decoded.image);
  if (png.empty()) return {{}, "the screenshot could not be encoded as PNG"};
  return {std::move(png), {}};
}

std::string ThumbnailPng::CheckFile(std::span<const std::uint8_t> bytes) {
  if (!StartsWithSignature(bytes)) return "not a PNG file";
  // At least 33 + 12 = 45 bytes, which the fixed offsets and the look back from the end rely on.
  if (bytes.size() < kHeaderEnd + kEndChunk.size()) return "cut short";
  static constexpr std::array<std::uint8_t, 4> kHeaderType{'I', 'H', 'D', 'R'};
  if (!std::equal(kHeaderType.begin(), kHeaderType.end(), bytes.begin() + 12)) return "no PNG header";
  // Width and height as the header gives them, bytes 16 to 23.
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  if (width == 0 || height == 0) return "a picture of no size";
  if (std::string size = Engine::CheckImageSize(width, height, {}); !size.empty()) return size;
  // The end chunk must be the very last 12 bytes, so extra bytes after it are refused too.
  if (!std::equal(kEndChunk.begin(), kEndChunk.end(), bytes.end() - static_cast<std::ptrdiff_t>(kEndChunk.size()))) {
    return "cut short";
  }
  return {};
}

}  // namespace ADV::Manager
