// The PNG half of the image decoder (libspng behind it): every colour type and bit depth
// becomes RGBA8 with straight alpha, transparency chunks applied. Reasons for a failure do not
// name the file; the caller adds that.
#pragma once

#include <cstdint>
#include <span>

#include "engine/image/image_decoder.h"

namespace Engine::Internal {

bool IsPng(std::span<const std::uint8_t> bytes);
DecodeResult DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

}  // namespace Engine::Internal
