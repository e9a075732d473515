// An Ogg Vorbis file played from its bytes in memory through vorbisfile: each decoder decodes as
// the sound plays, and seeks sample-exactly, which the loop section of intro/loop music needs.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/bytes.h"

namespace Engine::Audio {

class VorbisClip : public AudioClip {
 public:
  // The clip, or null with `error` set when the bytes are not a Vorbis stream it can open.
  static std::unique_ptr<VorbisClip> Open(std::shared_ptr<const Bytes> bytes, std::string name, std::string& error);
  std::unique_ptr<IAudioDecoder> OpenDecoder() const override;

  VorbisClip(std::string name, std::shared_ptr<const Bytes> bytes, AudioFormat format, std::int64_t frames,
             std::optional<LoopSection> loop);

 private:
  std::shared_ptr<const Bytes> bytes_;
};

}  // namespace Engine::Audio
