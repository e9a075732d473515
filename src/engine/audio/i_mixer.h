// The mixer as game code sees it: it hands out players and streams and is told once a frame to
// pass on what the game asked for and to bring the players' state up to date. Whether the mix
// goes to a sound device or is rendered offline in step with the game clock is the app's choice.
#pragma once

#include <memory>

#include "engine/audio/i_audio_player.h"
#include "engine/audio/i_audio_stream.h"
#include "engine/audio/i_intro_loop_player.h"

namespace Engine::Audio {

class IMixer {
 public:
  virtual ~IMixer() = default;
  virtual std::unique_ptr<IAudioPlayer> CreatePlayer() = 0;
  virtual std::unique_ptr<IIntroLoopPlayer> CreateIntroLoopPlayer() = 0;
  virtual std::unique_ptr<IAudioStream> CreateStream(AudioFormat format) = 0;
  // Main thread, once a frame: queued commands go to the audio thread; the players' state is
  // read back from the mixer's latest snapshot.
  virtual void Update() = 0;
};

}  // namespace Engine::Audio
