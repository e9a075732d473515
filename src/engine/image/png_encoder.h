// Writes a picture as a PNG file in memory: save thumbnails and screenshots. A picture with no
// transparent pixel is written as RGB, a third smaller; premultiplied colour is undone first,
// since PNG stores straight alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/image.h"

namespace Engine {

// The file's bytes; empty when the picture is empty or inconsistent.
std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace Engine
