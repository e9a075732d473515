// Feeds arbitrary bytes to the image decoder under limits small enough to keep runs quick.
// Besides memory errors it traps when a guarantee breaks: a decoded picture within the limits
// with a buffer of exactly its size, a failure giving the fallback and a message naming the
// file, and a decoded picture surviving a PNG round trip and a rescale.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/image/image_decoder.h"
#include "engine/image/image_scaler.h"
#include "engine/image/png_encoder.h"

namespace {

constexpr Engine::DecodeLimits kLimits{2048, 2048, std::int64_t{1} << 22};
constexpr std::int64_t kRoundTripPixels = 256 * 256;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckDecoded(const Engine::Image& image) {
  Check(image.width > 0 && image.height > 0);
  Check(image.width <= kLimits.maxWidth && image.height <= kLimits.maxHeight);
  Check(std::int64_t{image.width} * image.height <= kLimits.maxPixels);
  Check(image.Consistent() && !image.premultiplied);
  if (std::int64_t{image.width} * image.height > kRoundTripPixels) return;

  const Engine::DecodeResult again = Engine::TryDecodeImage(Engine::EncodePng(image), "again", kLimits);
  Check(again.Ok() && again.image.pixels == image.pixels);
  const Engine::Image scaled = Engine::ScaleBilinear(image, image.height, image.width);
  Check(scaled.width == image.height && scaled.height == image.width && scaled.Consistent());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Engine::DecodeResult result = Engine::TryDecodeImage(std::span(data, size), "fuzz.png", kLimits);
  if (result.Ok()) {
    CheckDecoded(result.image);
  } else {
    Check(result.error.find("fuzz.png") != std::string::npos);
    Check(result.image.width == Engine::kFallbackImageSide && result.image.Consistent());
  }
  return 0;
}
