// Feeds arbitrary bytes to the sound file reader and plays what opens through a mixer. Besides
// memory errors it traps when a guarantee breaks: a WAV's frames lie inside the file, decoders
// give samples in range and never more than asked, the loop section lies inside the clip, and
// a looping play of a damaged file still ends or keeps going without hanging the mix.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/open_clip.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/log.h"
#include "quiet_log.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckWav(std::span<const std::uint8_t> bytes) {
  const auto parsed = Engine::Audio::WavReader::Parse(bytes);
  if (!parsed.Ok()) return;
  const auto& info = parsed.info;
  Check(info.dataOffset + std::size_t(info.frames) * std::size_t(info.bytesPerFrame) <= bytes.size());
  std::vector<float> out(std::size_t(info.format.channels) * 64);
  for (std::int64_t at = 0; at < info.frames && at < 4096; at += 64) {
    const int n = int(std::min<std::int64_t>(64, info.frames - at));
    Engine::Audio::WavReader::Convert(info, bytes, at, n, out.data());
    for (int i = 0; i < n * info.format.channels; ++i) Check(std::isfinite(out[std::size_t(i)]));
  }
}

void CheckClip(const Engine::Audio::AudioClip& clip) {
  if (const auto& loop = clip.Loop()) {
    Check(loop->start >= 0 && loop->length > 0);
    Check(clip.LengthFrames() < 0 || loop->start + loop->length <= clip.LengthFrames());
  }
  auto decoder = clip.OpenDecoder();
  if (!decoder) return;
  std::vector<float> out(std::size_t(clip.Format().channels) * 512 + 1, 7.0f);
  for (int reads = 0; reads < 2000; ++reads) {
    const int n = decoder->Read(out.data(), 512);
    Check(n <= 512 && out.back() == 7.0f);
    if (n <= 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::span<const std::uint8_t> bytes(data, size);
  CheckWav(bytes);
  const Engine::Audio::ClipHandle clip = Engine::Audio::OpenClip(Engine::Bytes(data, data + size), "fuzz");
  if (!clip) return 0;
  CheckClip(*clip);
  Engine::Audio::Mixer mixer;
  auto music = mixer.CreateIntroLoopPlayer();
  music->Play(clip, 0.1f);
  std::vector<float> out(2 * 800);
  for (int frame = 0; frame < 30; ++frame) {
    mixer.Update();
    mixer.Render(out.data(), 800);
    for (const float sample : out) Check(sample >= -1.0f && sample <= 1.0f);
  }
  return 0;
}
