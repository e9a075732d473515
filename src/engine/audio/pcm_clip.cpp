/*
 * DecodeWhole drains another clip's decoder into one vector and wraps it in a PcmClip with the
 * same name, format and, where it still fits, loop. The vector is constant and shared from then
 * on: each PcmDecoder holds a reference to it and a position of its own, so sounds playing at once
 * neither copy nor lock it, and a decoder can outlive its clip.
 */
#include "engine/audio/pcm_clip.h"

#include <algorithm>
#include <cstring>

namespace Engine::Audio {

namespace {

class PcmDecoder : public IAudioDecoder {
 public:
  PcmDecoder(std::shared_ptr<const std::vector<float>> samples, int channels)
      : samples_(std::move(samples)), channels_(channels) {}

  int Read(float* out, int frames) override {
    // Sizes count floats and positions count frames: 9600 stereo floats are 4800 frames.
    const std::int64_t total = std::int64_t(samples_->size()) / channels_;
    const int n = int(std::min<std::int64_t>(frames, total - position_));
    if (n <= 0) return 0;
    std::memcpy(out, samples_->data() + position_ * channels_, std::size_t(n * channels_) * sizeof(float));
    position_ += n;
    return n;
  }

  bool Seek(std::int64_t frame) override {
    // The end itself is a valid target; the next Read then returns 0.
    if (frame < 0 || frame > std::int64_t(samples_->size()) / channels_) return false;
    position_ = frame;
    return true;
  }

 private:
  std::shared_ptr<const std::vector<float>> samples_;
  int channels_;
  std::int64_t position_ = 0;
};

}  // namespace

PcmClip::PcmClip(std::string name, AudioFormat format, std::vector<float> samples,
                 std::optional<LoopSection> loop)
    : AudioClip(std::move(name), format, std::int64_t(samples.size()) / format.channels, loop),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

std::unique_ptr<IAudioDecoder> PcmClip::OpenDecoder() const {
  return std::make_unique<PcmDecoder>(samples_, Format().channels);
}

ClipHandle PcmClip::DecodeWhole(const AudioClip& clip) {
  std::unique_ptr<IAudioDecoder> decoder = clip.OpenDecoder();
  if (!decoder) return nullptr;
  const int channels = clip.Format().channels;
  std::vector<float> samples;
  // Only a hint: the loop below goes by what Read returns, not by the stated length.
  if (clip.LengthFrames() > 0) samples.reserve(std::size_t(clip.LengthFrames() * channels));
  constexpr int kChunk = 4096;
  std::vector<float> chunk(std::size_t(kChunk * channels));
  for (;;) {
    const int n = decoder->Read(chunk.data(), kChunk);
    if (n <= 0) break;  // an error keeps what was decoded before it
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * channels);
  }
  if (samples.empty()) return nullptr;
  std::optional<LoopSection> loop = clip.Loop();
  const std::int64_t frames = std::int64_t(samples.size()) / channels;
  // A loop at 1000 with length 5000 ends at 6000, so with 4000 frames decoded it is dropped.
  if (loop && loop->start + loop->length > frames) loop.reset();  // the file held less than it said
  return std::make_shared<PcmClip>(clip.Name(), clip.Format(), std::move(samples), loop);
}

}  // namespace Engine::Audio
