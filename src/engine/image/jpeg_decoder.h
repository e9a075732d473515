// The JPEG half of the image decoder (libjpeg-turbo's TurboJPEG behind it): baseline and
// progressive, grey or colour, to RGBA8 with opaque alpha. Any complaint of the codec about the
// data (cut short, corrupt) fails the decode rather than showing a half-grey picture.
#pragma once

#include <cstdint>
#include <span>

#include "engine/image/image_decoder.h"

namespace Engine::Internal {

bool IsJpeg(std::span<const std::uint8_t> bytes);
DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

}  // namespace Engine::Internal
