// The slot pictures as the store keeps them on the disk: PNG files. A picture handed over in
// another format is re-encoded; a file read back is accepted only when it is a whole PNG, so
// that a cut-off or foreign file gives a slot without a picture instead of a broken one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/bytes.h"

namespace ADV::Manager {

struct ThumbnailPng {
  Engine::Bytes bytes;  // empty when the picture could not be turned into a PNG
  std::string error;

  // PNG bytes pass as they are; other pictures are decoded and encoded as PNG. Any thread.
  static ThumbnailPng FromPicture(std::span<const std::uint8_t> picture);
  // Why these bytes are not a complete PNG of an acceptable size; empty when they are. Cheap:
  // the signature, the header's width and height, and the end chunk, without decoding.
  static std::string CheckFile(std::span<const std::uint8_t> bytes);
};

}  // namespace ADV::Manager
