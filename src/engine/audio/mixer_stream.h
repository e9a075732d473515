// The mixer's stream: a producer thread writes PCM into the channel's ring, the audio thread
// plays it at the stream's volume, and the frames played so far are the producer's clock.
#pragma once

#include <memory>

#include "engine/audio/i_audio_stream.h"
#include "engine/audio/mixer_core.h"

namespace Engine::Audio {

class MixerStream : public IAudioStream {
 public:
  static constexpr double kBufferSeconds = 0.5;

  // Channels beyond two or a rate out of range are corrected; Format() says what to write.
  MixerStream(std::shared_ptr<MixerCore> core, AudioFormat format);
  ~MixerStream() override;
  MixerStream(const MixerStream&) = delete;
  MixerStream& operator=(const MixerStream&) = delete;

  AudioFormat Format() const override { return format_; }
  int Write(const float* frames, int count) override { return buffer_->Write(frames, count); }
  int Space() const override { return buffer_->Space(); }
  void SetVolume(float volume) override;
  void Pause() override;
  void Resume() override;
  void Clear() override { buffer_->Clear(); }
  std::int64_t PlayedFrames() const override { return buffer_->PlayedFrames(); }

 private:
  void SendTransport(CommandType type);

  std::shared_ptr<MixerCore> core_;
  AudioFormat format_;
  MixerChannel* channel_ = nullptr;
  StreamBuffer* buffer_ = nullptr;
  std::uint32_t serial_ = 0;
  bool paused_ = false;
};

}  // namespace Engine::Audio
