// A decoded movie picture as the GPU takes it: its Y, U and V planes (4:2:0, 8 bits) one after
// the other in one buffer, and how those values turn into RGB. The conversion happens in a
// fragment shader, so the decoding thread never converts and the main thread uploads 1.5 bytes
// a pixel instead of 4.
#pragma once

#include <array>
#include <cstddef>

#include "engine/render/render_types.h"

namespace Engine::Video {

// The matrix the stream's colours were encoded with.
enum class YuvMatrix { Bt601, Bt709, Bt2020 };

struct YuvColor {
  YuvMatrix matrix = YuvMatrix::Bt709;
  bool fullRange = false;  // 0..255 rather than Y 16..235 and U, V 16..240
  friend bool operator==(const YuvColor&, const YuvColor&) = default;
};

// Where each plane lies for a picture of `width` x `height`: Y at that size, then U and V at
// half of it, rounded up; rows packed tight.
struct YuvLayout {
  int width = 0;
  int height = 0;

  int ChromaWidth() const { return (width + 1) / 2; }
  int ChromaHeight() const { return (height + 1) / 2; }
  std::size_t LumaBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  std::size_t ChromaBytes() const {
    return static_cast<std::size_t>(ChromaWidth()) * static_cast<std::size_t>(ChromaHeight());
  }
  std::size_t TotalBytes() const { return LumaBytes() + 2 * ChromaBytes(); }
  std::size_t UOffset() const { return LumaBytes(); }
  std::size_t VOffset() const { return LumaBytes() + ChromaBytes(); }
};

// Red, green and blue each as the dot product of one row with (y, u, v, 1), for texel values
// in 0..1 (the byte over 255).
using YuvToRgbRows = std::array<Render::Vector4, 3>;
YuvToRgbRows YuvToRgb(YuvColor color);

// The matrix of a stream that does not name one: BT.709 from 720 lines up (HD), BT.601 below.
YuvMatrix GuessMatrix(int height);

}  // namespace Engine::Video
