/*
 * Makes plain and checkered RGBA8 pictures and converts their colour bytes in place between
 * straight and premultiplied alpha. The `premultiplied` flag guards both conversions, so repeating
 * one changes nothing. The loops step four bytes a pixel, with alpha at offset 3.
 */
#include "engine/image/image.h"

#include <algorithm>

namespace Engine {

namespace {

// Exactly round(value * alpha / 255) for 8-bit inputs.
std::uint8_t MultiplyByAlpha(std::uint32_t value, std::uint32_t alpha) {
  // Adding 128 rounds to nearest, and folding the high byte back in turns a division by 256 into
  // one by 255: 255 under alpha 128 gives 32768, then 32896 >> 8 = 128.
  const std::uint32_t product = value * alpha + 128;
  return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

// `alpha` must not be zero. A colour above its alpha would overflow the byte, hence the clamp: 200
// under alpha 100 gives 510, stored as 255.
std::uint8_t DivideByAlpha(std::uint32_t value, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha));
}

}  // namespace

bool Image::Consistent() const {
  // Tested before the casts to size_t, which would turn a negative side into a huge count.
  if (width < 0 || height < 0) return false;
  return pixels.size() == RowBytes() * static_cast<std::size_t>(height);
}

std::array<std::uint8_t, 4> Image::PixelAt(int x, int y) const {
  const std::size_t at = static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

Image MakeImage(int width, int height, std::array<std::uint8_t, 4> rgba) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(image.RowBytes() * static_cast<std::size_t>(height));
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    std::copy(rgba.begin(), rgba.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return image;
}

Image FallbackImage() {
  Image image = MakeImage(kFallbackImageSide, kFallbackImageSide, {0, 0, 0, 255});
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Cells whose column and row add up to an odd number stay black, so the top left one is
      // magenta.
      if ((x / kFallbackCellSide + y / kFallbackCellSide) % 2 != 0) continue;
      const std::size_t at = static_cast<std::size_t>(y) * image.RowBytes() + static_cast<std::size_t>(x) * 4;
      image.pixels[at] = 255;
      image.pixels[at + 2] = 255;
    }
  }
  return image;
}

void Premultiply(Image& image) {
  if (image.premultiplied) return;
  if (image.opaque) {
    image.premultiplied = true;
    return;
  }
  for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4) {
    const std::uint8_t alpha = image.pixels[at + 3];
    if (alpha == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) image.pixels[at + c] = MultiplyByAlpha(image.pixels[at + c], alpha);
  }
  image.premultiplied = true;
}

void Unpremultiply(Image& image) {
  if (!image.premultiplied) return;
  for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4) {
    const std::uint8_t alpha = image.pixels[at + 3];
    if (alpha == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      image.pixels[at + c] = alpha == 0 ? 0 : DivideByAlpha(image.pixels[at + c], alpha);
    }
  }
  image.premultiplied = false;
}

}  // namespace Engine
