/*
 * Tests a claimed picture size against the limits and words the refusal, sides first and then the
 * area.
 */
#include "engine/image/decode_limits.h"

namespace Engine {

std::string CheckImageSize(std::int64_t width, std::int64_t height, const DecodeLimits& limits) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width <= 0 || height <= 0) return "the header gives no size (" + size + ")";
  if (width > limits.maxWidth || height > limits.maxHeight) {
    return "the header claims " + size + ", more than the " + std::to_string(limits.maxWidth) +
           " x " + std::to_string(limits.maxHeight) + " allowed";
  }
  // With both sides within int limits the product fits 64 bits. By default 16384 x 8192 passes the
  // sides but fails here, at 134217728 pixels against 67108864.
  if (width * height > limits.maxPixels) {
    return "the header claims " + size + ", more than the " + std::to_string(limits.maxPixels) +
           " pixels allowed";
  }
  return {};
}

}  // namespace Engine
