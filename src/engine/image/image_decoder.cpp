/*
 * Tells the format from the file's leading bytes, hands them to the PNG or JPEG codec, and gives
 * failures one form: the fallback picture plus a message naming the file. The codecs return a bare
 * reason, which TryDecodeImage passes on to Failed; DecodeImage adds the log entry on top, and
 * MissingImage goes straight to Failed.
 */
#include "engine/image/image_decoder.h"

#include <new>

#include "engine/core/log.h"
#include "engine/image/jpeg_decoder.h"
#include "engine/image/png_decoder.h"

namespace Engine {

namespace {

DecodeResult Failed(std::string_view name, std::string_view verb, std::string_view reason) {
  DecodeResult result;
  result.image = FallbackImage();
  result.error = std::string(verb) + " the image " + std::string(name) + ": " + std::string(reason);
  return result;
}

}  // namespace

DecodeResult TryDecodeImage(std::span<const std::uint8_t> bytes, std::string_view name,
                            const DecodeLimits& limits) {
  DecodeResult result;
  try {
    if (bytes.empty()) {
      result.error = "the file is empty";
    } else if (Internal::IsPng(bytes)) {
      result = Internal::DecodePng(bytes, limits);
    } else if (Internal::IsJpeg(bytes)) {
      result = Internal::DecodeJpeg(bytes, limits);
    } else {
      result.error = "it is neither a PNG nor a JPEG file";
    }
  } catch (const std::bad_alloc&) {
    // The size checks keep this to a machine that is short of memory already.
    result.error = "out of memory";
  }
  // Replaces the codec's whole result, so no empty picture reaches the caller. No bytes for a.png
  // reads "cannot decode the image a.png: the file is empty".
  if (!result.Ok()) return Failed(name, "cannot decode", result.error);
  return result;
}

DecodeResult DecodeImage(std::span<const std::uint8_t> bytes, std::string_view name,
                         const DecodeLimits& limits) {
  DecodeResult result = TryDecodeImage(bytes, name, limits);
  if (!result.Ok()) Log::Error(result.error);
  return result;
}

DecodeResult MissingImage(std::string_view name) {
  return Failed(name, "cannot read", "no such file");
}

}  // namespace Engine
