// How far apart two pictures of the same frame are, and whether a window's picture shows the
// stage letterboxed: the measures the golden-screenshot and real-window tests set bounds on.
// Pictures are RGBA, 4 bytes a pixel; only the colour channels count.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/image/image.h"
#include "support/screenshot_pixels.h"

namespace TestSupport {

struct Difference {
  double mean = 0;        // mean absolute difference per colour channel, 0..255
  double blurredMax = 0;  // the largest difference left after a box blur of side `blurSide`
};

// A speck, a blinking mark or a rounding change stays small after the blur; a moved sprite,
// a missing text line or a wrong colour over an area does not.
inline Difference Compare(const Engine::Image& a, const Engine::Image& b, int blurSide = 9) {
  Difference result;
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size() || a.Empty()) {
    result.mean = result.blurredMax = 255;
    return result;
  }
  const int w = a.width, h = a.height;
  // Per pixel: the mean of the three channel differences; then summed-area for the blur.
  std::vector<double> sums(static_cast<std::size_t>(w + 1) * (h + 1), 0.0);
  double total = 0;
  for (int y = 0; y < h; ++y) {
    double row = 0;
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      const double d = (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                        std::abs(a.pixels[i + 2] - b.pixels[i + 2])) / 3.0;
      total += d;
      row += d;
      sums[static_cast<std::size_t>(y + 1) * (w + 1) + x + 1] = sums[static_cast<std::size_t>(y) * (w + 1) + x + 1] + row;
    }
  }
  result.mean = total / (static_cast<double>(w) * h);
  const int side = std::clamp(blurSide, 1, std::min(w, h));
  const auto at = [&](int x, int y) { return sums[static_cast<std::size_t>(y) * (w + 1) + x]; };
  for (int y = 0; y + side <= h; ++y) {
    for (int x = 0; x + side <= w; ++x) {
      const double box = at(x + side, y + side) - at(x, y + side) - at(x + side, y) + at(x, y);
      result.blurredMax = std::max(result.blurredMax, box / (side * side));
    }
  }
  return result;
}

// Where a 16:9 stage drawn as large as fits lies in a w × h picture.
struct StageBox {
  int left = 0, top = 0, width = 0, height = 0;
};

inline StageBox FittedStage(int w, int h) {
  const double scale = std::min(w / 1280.0, h / 720.0);
  StageBox box;
  box.width = static_cast<int>(std::lround(1280 * scale));
  box.height = static_cast<int>(std::lround(720 * scale));
  box.left = (w - box.width) / 2;
  box.top = (h - box.height) / 2;
  return box;
}

struct Letterbox {
  int barMax = 0;         // the brightest channel anywhere outside the stage, `margin` px off its edges
  double edgeMean = 0;    // mean brightness of the strips just inside the stage's edges that face the bars
  int barPixels = 0;      // how many pixels the bars hold (0: the picture is exactly 16:9)
};

inline Letterbox MeasureLetterbox(const Engine::Image& image, int margin = 2, int strip = 4) {
  const StageBox s = FittedStage(image.width, image.height);
  const bool sideBars = s.width < image.width;
  Letterbox result;
  double edgeSum = 0;
  int edgeCount = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto p = image.PixelAt(x, y);
      const int bright = std::max({p[0], p[1], p[2]});
      const bool outside = x < s.left - margin || x >= s.left + s.width + margin || y < s.top - margin ||
                           y >= s.top + s.height + margin;
      if (outside) {
        result.barMax = std::max(result.barMax, bright);
        ++result.barPixels;
        continue;
      }
      const int fromEdge = sideBars ? std::min(x - s.left - margin, s.left + s.width - margin - 1 - x)
                                    : std::min(y - s.top - margin, s.top + s.height - margin - 1 - y);
      if (fromEdge >= 0 && fromEdge < strip) {
        edgeSum += (p[0] + p[1] + p[2]) / 3.0;
        ++edgeCount;
      }
    }
  }
  result.edgeMean = edgeCount ? edgeSum / edgeCount : 0;
  return result;
}

// The mean colour near each corner of the centred 16:9 stage (top left, top right, bottom left,
// bottom right): a patch an eighth of the stage wide and high, a sixteenth in from the corner.
// A stage of four coloured quarters shows whether it is drawn whole, at its place and the right
// way up; a stage drawn for another size puts a wrong colour, or the black, in a patch.
inline std::array<Rgb, 4> StageCorners(const Engine::Image& image) {
  const StageBox s = FittedStage(image.width, image.height);
  const int w = s.width / 8, h = s.height / 8, dx = s.width / 16, dy = s.height / 16;
  const int lefts[2] = {s.left + dx, s.left + s.width - dx - w};
  const int tops[2] = {s.top + dy, s.top + s.height - dy - h};
  std::array<Rgb, 4> corners{};
  for (int i = 0; i < 4; ++i) {
    long sum[3] = {0, 0, 0};
    for (int y = tops[i / 2]; y < tops[i / 2] + h; ++y) {
      for (int x = lefts[i % 2]; x < lefts[i % 2] + w; ++x) {
        const auto p = image.PixelAt(x, y);
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
      }
    }
    const long n = std::max(1L, static_cast<long>(w) * h);
    corners[i] = Rgb{static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
  }
  return corners;
}

}  // namespace TestSupport
