// Our own small reader for RIFF WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit
// float, mono or stereo. A data chunk that claims more bytes than the file holds is cut to the
// whole frames that are there, so a truncated file plays what it has.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

enum class WavEncoding { U8, S16, S24, S32, F32 };

struct WavInfo {
  AudioFormat format;
  WavEncoding encoding = WavEncoding::S16;
  int bytesPerFrame = 0;
  std::size_t dataOffset = 0;
  std::int64_t frames = 0;
  bool truncated = false;  // the header claimed more data than the file has
};

struct WavParseResult {
  WavInfo info;
  std::string error;  // empty when the file is usable
  bool Ok() const { return error.empty(); }
};

class WavReader {
 public:
  // True when the bytes start like a WAVE file (whether or not the rest is usable).
  static bool Recognise(std::span<const std::uint8_t> bytes);
  static WavParseResult Parse(std::span<const std::uint8_t> bytes);
  // `frames` frames from frame `first` as interleaved float; the caller keeps within info.frames.
  static void Convert(const WavInfo& info, std::span<const std::uint8_t> bytes, std::int64_t first,
                      int frames, float* out);
};

}  // namespace Engine::Audio
