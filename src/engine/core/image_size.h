// The pixel size written in the header of a PNG or JPEG file, read without decoding the
// picture: what the debug aids need to relate a script's positions to its backgrounds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Engine {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// None when the bytes are neither a PNG nor a JPEG with a frame header.
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes);

}  // namespace Engine
