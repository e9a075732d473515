// The mixer's music player for tracks with an intro and a loop section: every start loops (the
// tagged section, else the whole clip), and its fades in and out run on the audio thread,
// counted in samples.
#pragma once

#include <memory>

#include "engine/audio/i_intro_loop_player.h"
#include "engine/audio/mixer_core.h"

namespace Engine::Audio {

class IntroLoopPlayer : public IIntroLoopPlayer, private SyncedChannel {
 public:
  explicit IntroLoopPlayer(std::shared_ptr<MixerCore> core) : SyncedChannel(std::move(core)) {}
  IntroLoopPlayer(const IntroLoopPlayer&) = delete;
  IntroLoopPlayer& operator=(const IntroLoopPlayer&) = delete;

  void SetVolume(float volume) override;
  float Volume() const override { return volume_; }
  void Play(ClipHandle clip, float fadeInSeconds) override;
  void Stop(float fadeOutSeconds) override;
  void StopImmediately() override { Stop(0.0f); }
  void Pause(float fadeSeconds) override;
  void Resume(float fadeSeconds) override;
  bool IsPlaying() const override { return state_ == State::Playing || state_ == State::Stopping; }

 private:
  enum class State { Stopped, Playing, Paused, Stopping };
  void Sync() override;
  void SendTransport(CommandType type, float seconds);

  ClipHandle clip_;
  float volume_ = 1.0f;
  State state_ = State::Stopped;
  std::uint32_t serial_ = 0;
};

}  // namespace Engine::Audio
