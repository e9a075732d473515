// The mixer's player for one channel: keeps what the game last asked (clip, volume, pan, loop,
// transport) on the main thread, sends each change to the audio thread, and learns from the
// channel's snapshot when its sound has run to the end.
#pragma once

#include <memory>

#include "engine/audio/i_audio_player.h"
#include "engine/audio/mixer_core.h"

namespace Engine::Audio {

class ChannelPlayer : public IAudioPlayer, private SyncedChannel {
 public:
  explicit ChannelPlayer(std::shared_ptr<MixerCore> core) : SyncedChannel(std::move(core)) {}
  ChannelPlayer(const ChannelPlayer&) = delete;
  ChannelPlayer& operator=(const ChannelPlayer&) = delete;

  void SetClip(ClipHandle clip) override;
  const ClipHandle& Clip() const override { return clip_; }
  void SetVolume(float volume) override;
  float Volume() const override { return volume_; }
  void SetPan(float pan) override;
  void SetLoop(bool loop) override;
  bool Loop() const override { return loop_; }
  void Play() override;
  void Pause() override;
  void UnPause() override;
  void Stop() override;
  bool IsPlaying() const override { return state_ == State::Playing; }
  double Time() const override { return state_ == State::Stopped ? 0.0 : time_; }

 private:
  enum class State { Stopped, Playing, Paused };
  void Sync() override;
  void SendTransport(CommandType type);
  void SendGain();

  ClipHandle clip_;
  float volume_ = 1.0f;
  float pan_ = 0.0f;
  bool loop_ = false;
  State state_ = State::Stopped;
  std::uint32_t serial_ = 0;
  double time_ = 0.0;
};

}  // namespace Engine::Audio
