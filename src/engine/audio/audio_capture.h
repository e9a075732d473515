// What a sound device pulled, kept for `--audio-out` in a window: the storage is made up front
// on the main thread, so the audio thread only copies into it and never allocates; once it is
// full the rest is dropped and Full() says so. Read it only after the device has stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Audio {

class AudioCapture {
 public:
  // Room for `capacityFrames` interleaved frames of `channels` samples, every page touched now.
  AudioCapture(std::int64_t capacityFrames, int channels);

  // The audio thread: keeps as many of the `frames` frames as there is room for.
  void Append(const float* samples, int frames);
  // Frames kept so far (any thread).
  std::int64_t Frames() const { return frames_.load(std::memory_order_acquire); }
  std::int64_t CapacityFrames() const { return capacityFrames_; }
  // True once some frames had to be dropped (any thread).
  bool Full() const { return full_.load(std::memory_order_acquire); }
  // Everything kept, interleaved; only once Append is no longer called.
  std::span<const float> Samples() const;

 private:
  std::int64_t capacityFrames_;
  int channels_;
  std::vector<float> samples_;
  std::atomic<std::int64_t> frames_{0};
  std::atomic<bool> full_{false};
};

}  // namespace Engine::Audio
