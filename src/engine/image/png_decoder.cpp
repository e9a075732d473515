#include "engine/image/png_decoder.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/image_size.h"

namespace Engine::Internal {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate expands at most 1032-fold (258-byte matches coded in two bits), so a file of n bytes
// cannot hold more than 1032 n bytes of scanlines, whatever its header says.
constexpr std::int64_t kMaxDeflateRatio = 1032;
// Text, profile and other side chunks are not used; these bound what spng keeps of them.
constexpr std::size_t kChunkSizeLimit = std::size_t{1} << 30;
constexpr std::size_t kChunkCacheLimit = std::size_t{16} << 20;

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

int ChannelCount(std::uint8_t colourType) {
  switch (colourType) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
    default: return 1;  // grey and palette indexes
  }
}

bool DataCanFill(const spng_ihdr& header, std::size_t fileSize) {
  const std::int64_t bits = std::int64_t{header.width} * header.height *
                            ChannelCount(header.color_type) * header.bit_depth;
  return bits / 8 <= static_cast<std::int64_t>(fileSize) * kMaxDeflateRatio;
}

// Neither an alpha channel nor a transparent colour (tRNS): every decoded alpha is 255.
bool Opaque(spng_ctx* context, const spng_ihdr& header) {
  if (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA) {
    return false;
  }
  spng_trns transparency{};
  return spng_get_trns(context, &transparency) == SPNG_ECHUNKAVAIL;
}

DecodeResult Failure(std::string reason) {
  DecodeResult result;
  result.error = std::move(reason);
  return result;
}

// A context that reads `bytes` under the limits, or none when spng cannot make one.
Context OpenContext(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  Context context(spng_ctx_new(0));
  if (!context) return context;
  spng_set_image_limits(context.get(), static_cast<std::uint32_t>(std::max(1, limits.maxWidth)),
                        static_cast<std::uint32_t>(std::max(1, limits.maxHeight)));
  spng_set_chunk_limits(context.get(), kChunkSizeLimit, kChunkCacheLimit);
  spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
  return context;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

DecodeResult DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  // The size is checked on the raw header first, so that the message can say what was claimed.
  const auto claimed = ReadImageSize(bytes);
  if (!claimed) return Failure("the PNG header is cut short or damaged");
  if (auto refusal = CheckImageSize(claimed->width, claimed->height, limits); !refusal.empty()) {
    return Failure(refusal);
  }
  const Context context = OpenContext(bytes, limits);
  if (!context) return Failure("out of memory");
  spng_ihdr header{};
  if (const int error = spng_get_ihdr(context.get(), &header)) {
    return Failure(std::string("damaged PNG: ") + spng_strerror(error));
  }
  if (!DataCanFill(header, bytes.size())) {
    return Failure("the file is far too short for the " + std::to_string(header.width) + " x " +
                   std::to_string(header.height) + " pixels its header claims");
  }
  std::size_t size = 0;
  if (const int error = spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size)) {
    return Failure(std::string("damaged PNG: ") + spng_strerror(error));
  }
  DecodeResult result;
  result.image.width = static_cast<int>(header.width);
  result.image.height = static_cast<int>(header.height);
  if (size != result.image.RowBytes() * header.height) return Failure("unexpected decoded size");
  result.image.pixels.resize(size);
  if (const int error = spng_decode_image(context.get(), result.image.pixels.data(), size,
                                          SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
    return Failure(std::string("damaged PNG: ") + spng_strerror(error));
  }
  result.image.opaque = Opaque(context.get(), header);
  return result;
}

}  // namespace Engine::Internal
