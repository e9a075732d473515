// One channel of the mix as the audio thread runs it: the decoder or stream it plays, the loop
// section, the resampler, the ramped gains and the fade counted in samples. The main thread
// only reads its published snapshot; everything else belongs to the audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/mixer_command.h"
#include "engine/audio/resampler.h"
#include "engine/audio/stream_buffer.h"

namespace Engine::Audio {

enum class ChannelState : std::uint8_t { Idle, Playing, Paused, Ended };

struct ChannelSnapshot {
  ChannelState state = ChannelState::Idle;
  std::uint32_t serial = 0;    // the last transport command the state reflects
  std::int64_t position = 0;   // frames of the clip's own rate
};

class MixerChannel {
 public:
  static constexpr int kOutputRate = 48000;
  static constexpr int kBlockFrames = 256;
  static constexpr int kRampFrames = 240;  // 5 ms: gain changes and hard stops glide over this

  MixerChannel() = default;
  // A channel that plays what `stream` is given.
  MixerChannel(std::unique_ptr<StreamBuffer> stream, int streamRate);
  ~MixerChannel();
  MixerChannel(const MixerChannel&) = delete;
  MixerChannel& operator=(const MixerChannel&) = delete;

  // Audio thread. Returns a decoder the channel no longer needs (to be freed elsewhere), or null.
  IAudioDecoder* Apply(const MixerCommand& command);
  // Adds `frames` (up to kBlockFrames) stereo frames of this channel to `out`.
  void Mix(float* out, int frames);
  void Publish();

  // Main thread.
  ChannelSnapshot Snapshot() const;
  StreamBuffer* Stream() const { return stream_.get(); }

  MixerChannel* next = nullptr;  // the audio thread's list of attached channels

 private:
  enum class FadeEnd : std::uint8_t { None, Stop, Pause };

  IAudioDecoder* Start(const MixerCommand& command);
  void FadeTo(float target, std::int64_t frames, FadeEnd end);
  void SetGain(float volume, float pan, bool ramp);
  // Stereo output-rate frames of the source into `out`; fewer than asked once a clip has ended.
  int Produce(float* out, int frames);
  int ProduceStream(float* out, int frames);
  // Source-rate stereo frames, the loop applied; 0 at the end or on a decode error.
  int ReadClip(float* out, int frames);
  int ReadStream(float* out, int frames);
  // Applies gains and the fade to `frames` source frames; false when the fade ended the sound.
  bool Accumulate(const float* source, float* out, int frames);

  std::unique_ptr<IAudioDecoder> decoder_;
  std::unique_ptr<StreamBuffer> stream_;
  AudioFormat format_;
  Resampler resampler_;
  bool resample_ = false;
  ChannelState state_ = ChannelState::Idle;
  std::uint32_t serial_ = 0;
  std::int64_t position_ = 0;
  bool loopOn_ = false;
  std::int64_t loopStart_ = 0;
  std::int64_t loopEnd_ = -1;  // -1: where the decoder ends
  bool sourceEnded_ = false;
  int tailLeft_ = 0;           // silence fed to the resampler after the end, to play out its taps

  float volume_ = 1.0f;
  float pan_ = 0.0f;
  float gainLeft_ = 1.0f, gainRight_ = 1.0f;
  float targetLeft_ = 1.0f, targetRight_ = 1.0f;
  float stepLeft_ = 0.0f, stepRight_ = 0.0f;
  int rampLeft_ = 0;

  float fade_ = 1.0f;
  float fadeTarget_ = 1.0f;
  float fadeStep_ = 0.0f;
  std::int64_t fadeLeft_ = 0;
  FadeEnd fadeEnd_ = FadeEnd::None;

  std::array<float, 2 * kBlockFrames> source_{};
  std::array<float, 2 * kBlockFrames> decoded_{};

  std::atomic<std::uint64_t> status_{0};
  std::atomic<std::int64_t> publishedPosition_{0};
};

}  // namespace Engine::Audio
