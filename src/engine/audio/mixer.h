// The engine's mixer: any number of channels mixed to 48 kHz stereo float. Game code plays
// through the players it hands out; one output (the sound device's callback, or the offline
// renderer stepped with the game clock) calls Render from one thread.
#pragma once

#include <memory>

#include "engine/audio/i_mixer.h"

namespace Engine::Audio {

class MixerCore;

class Mixer : public IMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  Mixer();
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  std::unique_ptr<IAudioPlayer> CreatePlayer() override;
  std::unique_ptr<IIntroLoopPlayer> CreateIntroLoopPlayer() override;
  std::unique_ptr<IAudioStream> CreateStream(AudioFormat format) override;
  void Update() override;

  // The output's thread: the next `frames` interleaved stereo frames, in -1..1.
  void Render(float* out, int frames);
  // Frames rendered so far (any thread).
  std::int64_t RenderedFrames() const;

 private:
  std::shared_ptr<MixerCore> core_;
};

}  // namespace Engine::Audio
