/*
 * Parse walks the chunks after the 12-byte header, remembers the format chunk, and stops at the
 * data chunk, where Describe checks the format and fills in WavInfo. The samples stay where they
 * are: WavInfo records their offset, the frame size and how many whole frames are really present.
 * Convert later reads from that offset, choosing the conversion by the encoding. The helpers
 * report errors as texts, an empty one meaning success.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cstring>

namespace Engine::Audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Put together byte by byte, so neither the alignment of p nor the byte order of the machine
// matters.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

struct FmtChunk {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  bool found = false;
};

FmtChunk ReadFmt(const std::uint8_t* p, std::size_t size) {
  FmtChunk fmt;
  // A chunk too short for the basic fields counts as not found.
  if (size < 16) return fmt;
  fmt.tag = Le16(p);
  fmt.channels = Le16(p + 2);
  fmt.rate = Le32(p + 4);
  fmt.bits = Le16(p + 14);
  // The extensible form names the real format in the first two bytes of its sub-format GUID.
  if (fmt.tag == kFormatExtensible && size >= 26) fmt.tag = Le16(p + 24);
  fmt.found = true;
  return fmt;
}

std::string Encoding(const FmtChunk& fmt, WavEncoding& encoding) {
  if (fmt.tag == kFormatFloat && fmt.bits == 32) {
    encoding = WavEncoding::F32;
    return {};
  }
  if (fmt.tag != kFormatPcm) return "unsupported WAV sample format " + std::to_string(fmt.tag);
  switch (fmt.bits) {
    case 8: encoding = WavEncoding::U8; return {};
    case 16: encoding = WavEncoding::S16; return {};
    case 24: encoding = WavEncoding::S24; return {};
    case 32: encoding = WavEncoding::S32; return {};
    default: return "unsupported WAV sample size " + std::to_string(fmt.bits);
  }
}

std::string Describe(const FmtChunk& fmt, WavInfo& info) {
  if (!fmt.found) return "the WAV file has no format chunk";
  if (fmt.channels < 1 || fmt.channels > 2) return "WAV files with " + std::to_string(fmt.channels) + " channels are not supported";
  if (fmt.rate < 1000 || fmt.rate > 384000) return "the WAV sample rate " + std::to_string(fmt.rate) + " is not usable";
  if (std::string error = Encoding(fmt, info.encoding); !error.empty()) return error;
  info.format = AudioFormat{int(fmt.rate), int(fmt.channels)};
  // 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
  info.bytesPerFrame = fmt.bits / 8 * fmt.channels;
  return {};
}

float Sample(WavEncoding encoding, const std::uint8_t* p) {
  switch (encoding) {
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 192 becomes 0.5.
    case WavEncoding::U8: return (float(p[0]) - 128.0f) / 128.0f;
    case WavEncoding::S16: return float(std::int16_t(Le16(p))) / 32768.0f;
    case WavEncoding::S24: {
      // The three bytes go to the top of the word so that their sign lands in bit 31, and the
      // shift back down spreads it: FF FF FF gives -1, not 16777215.
      const std::uint32_t raw = std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24;
      return float(std::int32_t(raw) >> 8) / 8388608.0f;
    }
    case WavEncoding::S32: return float(double(std::int32_t(Le32(p))) / 2147483648.0);
    case WavEncoding::F32: {
      const std::uint32_t bits = Le32(p);
      float value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value == value ? value : 0.0f;  // a NaN would poison the whole mix
    }
  }
  return 0;
}

}  // namespace

bool WavReader::Recognise(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

WavParseResult WavReader::Parse(std::span<const std::uint8_t> bytes) {
  WavParseResult result;
  if (!Recognise(bytes)) {
    result.error = "not a WAV file";
    return result;
  }
  FmtChunk fmt;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = Le32(chunk + 4);
    const std::size_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      fmt = ReadFmt(chunk + 8, std::min(size, available));
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format chunk has to come before the data; one that follows is not reached, and
      // Describe reports it as absent.
      if (result.error = Describe(fmt, result.info); !result.Ok()) return result;
      const std::size_t usable = std::min(size, available);
      result.info.dataOffset = at + 8;
      // Part of a frame at the end is dropped: 403 bytes at 4 a frame make 100 frames.
      result.info.frames = std::int64_t(usable / std::size_t(result.info.bytesPerFrame));
      result.info.truncated = usable < size;
      return result;
    }
    // A chunk other than data that runs past the end leaves nothing to find after it.
    if (size > available) break;
    // A chunk of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  result.error = fmt.found ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
  return result;
}

// The caller keeps first + frames within info.frames and gives out room for frames * channels
// floats.
void WavReader::Convert(const WavInfo& info, std::span<const std::uint8_t> bytes, std::int64_t first,
                        int frames, float* out) {
  const int channels = info.format.channels;
  const int sampleBytes = info.bytesPerFrame / channels;
  const std::uint8_t* p = bytes.data() + info.dataOffset + std::size_t(first) * std::size_t(info.bytesPerFrame);
  for (int i = 0; i < frames * channels; ++i, p += sampleBytes) out[i] = Sample(info.encoding, p);
}

}  // namespace Engine::Audio
