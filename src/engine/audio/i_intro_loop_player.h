// The music player for tracks with an intro part and a loop part: the intro plays once, then the
// loop section (the clip's loop tags) repeats sample-exactly; a clip without tags loops whole.
// Its fades run in the mixer, counted in samples.
#pragma once

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

class IIntroLoopPlayer {
 public:
  virtual ~IIntroLoopPlayer() = default;
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  // Starts `clip` from its beginning, fading in over `fadeInSeconds` (0: at full volume at once).
  virtual void Play(ClipHandle clip, float fadeInSeconds) = 0;
  // Fades out over `fadeOutSeconds`, then stops.
  virtual void Stop(float fadeOutSeconds) = 0;
  virtual void StopImmediately() = 0;
  virtual void Pause(float fadeSeconds) = 0;
  virtual void Resume(float fadeSeconds) = 0;
  // Started and not yet stopped (a fade-out still running counts); a paused track does not.
  virtual bool IsPlaying() const = 0;
};

}  // namespace Engine::Audio
