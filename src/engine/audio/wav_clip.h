// A WAV file played from its bytes through our own reader: each decoder converts the frames it
// is asked for, so a long file never sits decoded in memory.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/bytes.h"

namespace Engine::Audio {

class WavClip : public AudioClip {
 public:
  WavClip(std::string name, std::shared_ptr<const Bytes> bytes, const WavInfo& info);
  std::unique_ptr<IAudioDecoder> OpenDecoder() const override;

 private:
  std::shared_ptr<const Bytes> bytes_;
  WavInfo info_;
};

}  // namespace Engine::Audio
