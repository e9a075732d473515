/*
 * Writes a picture in the smaller of two layouts: RGB when no pixel is transparent, otherwise RGBA
 * with straight alpha. EncodePng chooses the layout and prepares the bytes, and Encode runs them
 * through spng into memory. A refused header, a failed encode or a missing buffer gives an empty
 * vector and no message, so callers have to test for empty.
 */
#include "engine/image/png_encoder.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace Engine {

namespace {

// Screenshots and thumbnails are written while the game waits on them: the fastest deflate
// level with two cheap filters takes about a quarter of the time of spng's defaults, for a file
// under a fifth larger on the benchmark's picture (bench/image_bench.cpp).
constexpr int kCompressionLevel = 1;
constexpr int kFilterChoice = SPNG_FILTER_CHOICE_UP | SPNG_FILTER_CHOICE_SUB;

struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
// spng hands over a malloc'd buffer that the caller owns, so it is released with free, not delete.
struct BufferDeleter {
  void operator()(void* buffer) const { std::free(buffer); }
};

bool IsOpaque(const Image& image) {
  for (std::size_t at = 3; at < image.pixels.size(); at += 4) {
    if (image.pixels[at] != 255) return false;
  }
  return true;
}

std::vector<std::uint8_t> DropAlpha(const std::vector<std::uint8_t>& rgba) {
  // Four bytes become three: two pixels shrink from 8 bytes to 6.
  std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
  for (std::size_t from = 0, to = 0; from < rgba.size(); from += 4, to += 3) {
    rgb[to] = rgba[from];
    rgb[to + 1] = rgba[from + 1];
    rgb[to + 2] = rgba[from + 2];
  }
  return rgb;
}

std::vector<std::uint8_t> Encode(int width, int height, std::uint8_t colourType,
                                 const std::vector<std::uint8_t>& data) {
  const std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return {};
  // Has to come before encoding starts; spng_get_png_buffer below depends on it.
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel);
  spng_set_option(context.get(), SPNG_FILTER_CHOICE, kFilterChoice);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = colourType;
  if (spng_set_ihdr(context.get(), &header) != 0) return {};
  // SPNG_FMT_PNG means the data already has the header's layout, so its size must be width x
  // height x 3 for RGB or x 4 for RGBA. Finalizing writes the closing chunk that makes the file
  // complete.
  if (spng_encode_image(context.get(), data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
    return {};
  }
  std::size_t size = 0;
  int error = 0;
  const std::unique_ptr<void, BufferDeleter> buffer(spng_get_png_buffer(context.get(), &size, &error));
  if (!buffer || error != 0) return {};
  const auto* begin = static_cast<const std::uint8_t*>(buffer.get());
  // Copied out because the spng buffer is freed on return.
  return std::vector<std::uint8_t>(begin, begin + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
  if (image.Empty() || !image.Consistent()) return {};
  // Tested before the alpha form: at alpha 255 premultiplied and straight colours are equal, so
  // nothing needs undoing.
  if (IsOpaque(image)) return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR, DropAlpha(image.pixels));
  if (!image.premultiplied) return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, image.pixels);
  // Unpremultiply works in place, and the caller's picture must stay as it is.
  Image straight = image;
  Unpremultiply(straight);
  return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, straight.pixels);
}

}  // namespace Engine
