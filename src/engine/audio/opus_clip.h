// An Ogg Opus file played from its bytes in memory through opusfile, which always decodes at
// 48 kHz (the loop tags of an Opus file therefore count 48 kHz samples). Stereo out, mono
// sources duplicated.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/bytes.h"

namespace Engine::Audio {

class OpusClip : public AudioClip {
 public:
  // The clip, or null with `error` set when the bytes are not an Opus stream it can open.
  static std::unique_ptr<OpusClip> Open(std::shared_ptr<const Bytes> bytes, std::string name, std::string& error);
  std::unique_ptr<IAudioDecoder> OpenDecoder() const override;

  OpusClip(std::string name, std::shared_ptr<const Bytes> bytes, std::int64_t frames, std::optional<LoopSection> loop);

 private:
  std::shared_ptr<const Bytes> bytes_;
};

}  // namespace Engine::Audio
