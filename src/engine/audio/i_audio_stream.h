// Sound that another part of the engine produces as it goes (a movie's sound track): written
// from one producer thread, played by the mixer at its own volume. Its played-frame count is the
// clock the producer keeps its pictures in step with.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

class IAudioStream {
 public:
  virtual ~IAudioStream() = default;
  virtual AudioFormat Format() const = 0;
  // From the producer thread: interleaved float frames at the stream's format. Returns how many
  // were taken; fewer than `frames` when the stream's buffer is full (write the rest later).
  virtual int Write(const float* frames, int count) = 0;
  // Frames the stream can take now without refusing any.
  virtual int Space() const = 0;
  // Main thread.
  virtual void SetVolume(float volume) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Drops what is buffered and restarts the played count (a seek, a new movie).
  virtual void Clear() = 0;
  // Frames the mixer has played so far (any thread); silence while starved is not counted.
  virtual std::int64_t PlayedFrames() const = 0;
};

}  // namespace Engine::Audio
