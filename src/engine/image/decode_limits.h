// How big a picture the decoders accept. A file's header can claim any size; these bounds,
// checked before anything is allocated, keep a bad or hostile file from taking the memory.
// The renderer lowers the sides to what its GPU can hold as a texture.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

inline constexpr int kDefaultMaxImageSide = 16384;
// 256 MiB of RGBA: far above any asset of a 1280 x 720 game, far below a machine's memory.
inline constexpr std::int64_t kDefaultMaxImagePixels = std::int64_t{8192} * 8192;

struct DecodeLimits {
  int maxWidth = kDefaultMaxImageSide;
  int maxHeight = kDefaultMaxImageSide;
  std::int64_t maxPixels = kDefaultMaxImagePixels;
};

// Why a picture of this size is refused; empty when the limits allow it.
std::string CheckImageSize(std::int64_t width, std::int64_t height, const DecodeLimits& limits);

}  // namespace Engine
