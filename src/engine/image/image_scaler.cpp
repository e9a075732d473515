/*
 * Resizes in two stages. Taps works out, once for the columns and once for the rows, which two
 * source positions each target position mixes and in what share; ScaleBilinear then pairs each row
 * tap with each column tap, and Blend mixes the four pixels they point at. Input it cannot scale
 * gives an empty picture.
 */
#include "engine/image/image_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/image/decode_limits.h"

namespace Engine {

namespace {

// Where one target pixel's centre falls between two source pixels.
struct Tap {
  std::size_t first = 0;
  std::size_t second = 0;
  double weight = 0;  // of `second`
};

std::vector<Tap> Taps(int sourceSize, int targetSize) {
  std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
  const double ratio = static_cast<double>(sourceSize) / targetSize;
  for (int i = 0; i < targetSize; ++i) {
    // Maps the centre of target pixel i to a source index. From 4 to 2 pixels, i = 0 gives 0.5, an
    // even mix of pixels 0 and 1; from 6 to 2 it gives 1.0, pixel 1 alone. Enlarging 2 to 4 gives
    // -0.25, which the clamp turns into 0.
    const double at = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(sourceSize - 1));
    const int first = static_cast<int>(at);
    // At the last source pixel both indexes are the same, so no read goes past the row.
    taps[static_cast<std::size_t>(i)] = {static_cast<std::size_t>(first),
                                         static_cast<std::size_t>(std::min(first + 1, sourceSize - 1)),
                                         at - first};
  }
  return taps;
}

// Adding 0.5 before the cast rounds to nearest, and the clamp keeps 255.5 from overflowing the
// byte.
std::uint8_t ToByte(double value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

// The four source pixels around one target pixel and their weights.
struct Neighbours {
  const std::uint8_t* pixel[4];
  double weight[4];
};

void Blend(const Neighbours& n, bool premultiplied, std::uint8_t* out) {
  double alpha = 0;
  for (int i = 0; i < 4; ++i) alpha += n.weight[i] * n.pixel[i][3];
  out[3] = ToByte(alpha);
  // Opaque red mixed evenly with transparent black sums to 32512.5, and divided by the alpha of
  // 127.5 stays 255. With no alpha at all the plain average avoids a division by zero.
  const bool byAlpha = !premultiplied && alpha > 0;
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += n.weight[i] * n.pixel[i][c] * (byAlpha ? n.pixel[i][3] : 1);
    out[c] = ToByte(byAlpha ? sum / alpha : sum);
  }
}

}  // namespace

Image ScaleBilinear(const Image& source, int width, int height) {
  Image target;
  if (source.Empty() || !source.Consistent() || width <= 0 || height <= 0) return target;
  // Widened to 64 bits first, since the product of two ints can overflow; checked before the
  // target is allocated.
  if (std::int64_t{width} * height > kDefaultMaxImagePixels) return target;
  target = MakeImage(width, height, {0, 0, 0, 0});
  target.premultiplied = source.premultiplied;
  const std::vector<Tap> columns = Taps(source.width, width);
  const std::vector<Tap> rows = Taps(source.height, height);
  const std::size_t sourceRow = source.RowBytes();
  std::uint8_t* out = target.pixels.data();
  for (const Tap& row : rows) {
    const std::uint8_t* top = source.pixels.data() + row.first * sourceRow;
    const std::uint8_t* bottom = source.pixels.data() + row.second * sourceRow;
    for (const Tap& column : columns) {
      const Neighbours n{{top + column.first * 4, top + column.second * 4, bottom + column.first * 4,
                          bottom + column.second * 4},
                         {(1 - column.weight) * (1 - row.weight), column.weight * (1 - row.weight),
                          (1 - column.weight) * row.weight, column.weight * row.weight}};
      Blend(n, source.premultiplied, out);
      out += 4;
    }
  }
  return target;
}

}  // namespace Engine
