// One channel of the mixer as game code drives it: a clip, a volume, a pan, looping, and the
// transport. What the getters report is what the game last asked for, brought up to date once a
// frame from the mixer (a sound that ran to its end is no longer playing).
#pragma once

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

class IAudioPlayer {
 public:
  virtual ~IAudioPlayer() = default;
  // Replaces the clip; a sound that was playing stops. Null leaves the player without a clip.
  virtual void SetClip(ClipHandle clip) = 0;
  virtual const ClipHandle& Clip() const = 0;
  // 0..1 (values outside are clamped). The mixer ramps every change over a few milliseconds,
  // so a volume stepped once a frame never clicks.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  // -1 hard left .. 1 hard right.
  virtual void SetPan(float pan) = 0;
  // A looping clip without loop tags repeats whole; with tags, its loop section.
  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;

  // From the start of the clip. Nothing happens without a clip.
  virtual void Play() = 0;
  // Keeps the position; UnPause goes on from it.
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
  // Back to the start, silent.
  virtual void Stop() = 0;
  // Sounding now: started, not paused, not yet at its end.
  virtual bool IsPlaying() const = 0;
  // The playback position in seconds; kept while paused, 0 once stopped or ended.
  virtual double Time() const = 0;
};

}  // namespace Engine::Audio
