/*
 * Builds a WAV file in memory from interleaved float samples: a 44-byte header, then the sample
 * data, numbers stored low byte first. Encode works out the data size before writing because two
 * header fields depend on it, and WriteFile saves the finished bytes in one write.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace Engine::Audio {

namespace {

// Shifts make the byte order independent of the host: 0x01020304 goes out as 04 03 02 01.
void Put32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}
void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

Bytes WavWriter::Encode(std::span<const float> samples, int sampleRate, int channels, WavSampleType type) {
  const bool isFloat = type == WavSampleType::Float32;
  const std::uint16_t bits = isFloat ? 32 : 16;
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * (bits / 8));
  Bytes out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and this field, 8 of the 44 header bytes, hence 36.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, isFloat ? 3 : 1);
  Put16(out, std::uint16_t(channels));
  Put32(out, std::uint32_t(sampleRate));
  // 48000 Hz stereo Pcm16 gives 192000 bytes per second, then 4 per frame.
  Put32(out, std::uint32_t(sampleRate * channels * bits / 8));
  Put16(out, std::uint16_t(channels * bits / 8));
  Put16(out, bits);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (const float sample : samples) {
    if (isFloat) {
      std::uint32_t raw = 0;
      std::memcpy(&raw, &sample, sizeof raw);
      Put32(out, raw);
    } else {
      // Clamping first holds 1.5 at 32767, within the 16-bit range; -1 gives -32767.
      const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
      Put16(out, std::uint16_t(std::int16_t(std::lround(scaled))));
    }
  }
  return out;
}

bool WavWriter::WriteFile(const std::string& path, std::span<const float> samples, int sampleRate, int channels,
                          WavSampleType type) {
  const Bytes bytes = Encode(samples, sampleRate, channels, type);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace Engine::Audio
