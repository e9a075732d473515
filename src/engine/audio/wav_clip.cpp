/*
 * The decoder holds a position in frames and has WavReader::Convert turn just the frames asked for
 * into floats. The clip carries no loop section.
 */
#include "engine/audio/wav_clip.h"

#include <algorithm>

namespace Engine::Audio {

namespace {

class WavDecoder : public IAudioDecoder {
 public:
  WavDecoder(std::shared_ptr<const Bytes> bytes, const WavInfo& info) : bytes_(std::move(bytes)), info_(info) {}

  int Read(float* out, int frames) override {
    // Clamped to info_.frames because Convert itself checks no bounds; 0 marks the end.
    const int n = int(std::min<std::int64_t>(frames, info_.frames - position_));
    if (n <= 0) return 0;
    WavReader::Convert(info_, *bytes_, position_, n, out);
    position_ += n;
    return n;
  }

  bool Seek(std::int64_t frame) override {
    // Seeking to the very end is allowed, and the next Read gives 0.
    if (frame < 0 || frame > info_.frames) return false;
    position_ = frame;
    return true;
  }

 private:
  std::shared_ptr<const Bytes> bytes_;
  WavInfo info_;
  std::int64_t position_ = 0;
};

}  // namespace

WavClip::WavClip(std::string name, std::shared_ptr<const Bytes> bytes, const WavInfo& info)
    : AudioClip(std::move(name), info.format, info.frames, std::nullopt), bytes_(std::move(bytes)), info_(info) {}

std::unique_ptr<IAudioDecoder> WavClip::OpenDecoder() const {
  return std::make_unique<WavDecoder>(bytes_, info_);
}

}  // namespace Engine::Audio
