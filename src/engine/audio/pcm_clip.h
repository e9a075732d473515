// A clip held decoded in memory: short effects and voices are decoded whole when they are
// opened, so that starting one costs the audio thread nothing but a copy.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

class PcmClip : public AudioClip {
 public:
  // `samples`: interleaved float at `format`.
  PcmClip(std::string name, AudioFormat format, std::vector<float> samples, std::optional<LoopSection> loop);
  std::unique_ptr<IAudioDecoder> OpenDecoder() const override;
  // The whole of `clip` decoded; null when its decoder fails before giving any sound.
  static ClipHandle DecodeWhole(const AudioClip& clip);

 private:
  std::shared_ptr<const std::vector<float>> samples_;
};

}  // namespace Engine::Audio
