// Writes interleaved float samples as a WAV file, 32-bit float or 16-bit PCM: how the headless
// runner hands over what it mixed (`--audio-out`).
#pragma once

#include <span>
#include <string>

#include "engine/core/bytes.h"

namespace Engine::Audio {

enum class WavSampleType { Float32, Pcm16 };

class WavWriter {
 public:
  static Bytes Encode(std::span<const float> samples, int sampleRate, int channels, WavSampleType type);
  // False when the file cannot be written.
  static bool WriteFile(const std::string& path, std::span<const float> samples, int sampleRate, int channels,
                        WavSampleType type);
};

}  // namespace Engine::Audio
