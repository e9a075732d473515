#include "engine/image/jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>
#include <string>

namespace Engine::Internal {

namespace {

// Each block of a Huffman-coded scan costs at least one bit, and with sampling factors up to 4
// one block of a component covers at most 32 x 32 pixels: a file cannot describe more pixels
// than that. (An arithmetic-coded file could, in theory; none that big is a game asset.)
constexpr std::int64_t kMaxPixelsPerByte = 8 * 32 * 32;
// Warnings (data cut short, bad Huffman codes) stop the decode; a hostile progressive file
// cannot make it run through thousands of scans.
constexpr int kDecodeFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
// TurboJPEG takes the file's length as unsigned long.
static_assert(sizeof(unsigned long) >= sizeof(std::size_t));

struct HandleDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

DecodeResult Failure(std::string reason) {
  DecodeResult result;
  result.error = std::move(reason);
  return result;
}

std::string CodecMessage(const Handle& handle) {
  const char* message = tjGetErrorStr2(handle.get());
  return message ? message : "unknown error";
}

}  // namespace

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  const Handle handle(tjInitDecompress());
  if (!handle) return Failure("cannot start the JPEG decoder");
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colourSpace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), size, &width, &height, &subsampling, &colourSpace) != 0) {
    return Failure("damaged JPEG header: " + CodecMessage(handle));
  }
  // A file that ends inside its first segments can pass for a header of no size.
  if (width <= 0 || height <= 0) return Failure("the JPEG header is cut short or damaged");
  if (auto refusal = CheckImageSize(width, height, limits); !refusal.empty()) return Failure(refusal);
  if (std::int64_t{width} * height > static_cast<std::int64_t>(bytes.size()) * kMaxPixelsPerByte) {
    return Failure("the file is far too short for the " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels its header claims");
  }
  DecodeResult result;
  result.image.width = width;
  result.image.height = height;
  result.image.pixels.resize(result.image.RowBytes() * static_cast<std::size_t>(height));
  if (tjDecompress2(handle.get(), bytes.data(), size, result.image.pixels.data(), width,
                    static_cast<int>(result.image.RowBytes()), height, TJPF_RGBA, kDecodeFlags) != 0) {
    return Failure("damaged JPEG data: " + CodecMessage(handle));
  }
  result.image.opaque = true;  // JPEG has no alpha
  return result;
}

}  // namespace Engine::Internal
