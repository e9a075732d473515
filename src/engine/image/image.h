// A picture in memory as the renderer uploads it: RGBA8, rows top to bottom. Decoders give
// straight alpha; the renderer blends premultiplied, so a picture says which form it holds.
// The fallback is what stands in for an asset that could not be decoded: loud on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  bool premultiplied = false;
  // Every alpha is 255, as the file's format says (no alpha channel, no transparent colour):
  // premultiplying would change nothing, so it is not scanned for.
  bool opaque = false;

  bool Empty() const { return width <= 0 || height <= 0; }
  std::size_t RowBytes() const { return static_cast<std::size_t>(width) * 4; }
  // Width, height and the pixel buffer agree.
  bool Consistent() const;
  // The four channels of one pixel; the caller keeps x and y inside the picture.
  std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
};

// A width x height picture of one colour (straight alpha).
Image MakeImage(int width, int height, std::array<std::uint8_t, 4> rgba);

inline constexpr int kFallbackImageSide = 64;
inline constexpr int kFallbackCellSide = 8;
// A 64 x 64 magenta and black checker board, opaque.
Image FallbackImage();

// Multiplies the colour channels by the alpha (exactly rounded); a premultiplied or opaque
// picture is left as it is.
void Premultiply(Image& image);
// The inverse, as far as 8 bits allow; colour under zero alpha becomes black.
void Unpremultiply(Image& image);

}  // namespace Engine
