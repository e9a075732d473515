// Turns the bytes of a PNG or JPEG file into an RGBA8 picture. A file that cannot be decoded
// (missing, cut short, corrupt, or claiming a size its data cannot hold) gives the fallback
// picture and a message naming the file, so the game shows something and goes on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/image/decode_limits.h"
#include "engine/image/image.h"

namespace Engine {

struct DecodeResult {
  Image image;        // straight alpha; FallbackImage() when decoding failed
  std::string error;  // empty when decoded; otherwise names the file and what was wrong
  bool Ok() const { return error.empty(); }
};

// The format is told from the content, not from the name; `name` is only for the message.
// Logs nothing, so any thread may call it.
DecodeResult TryDecodeImage(std::span<const std::uint8_t> bytes, std::string_view name,
                            const DecodeLimits& limits = {});
// TryDecodeImage, with a failure written to the log (Engine::Log::Error). Main thread.
DecodeResult DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name,
                         const DecodeLimits& limits = {});
// The result for an image file that could not be read at all.
DecodeResult MissingImage(std::string_view name);

}  // namespace Engine
