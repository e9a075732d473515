/*
 * Copies interleaved frames into a buffer of fixed size and publishes their count through an
 * atomic, so appending and asking for the count need no lock.
 */
#include "engine/audio/audio_capture.h"

#include <algorithm>
#include <cstring>

namespace Engine::Audio {

// The vector's zero fill writes every page, so the first callbacks do not fault them in.
AudioCapture::AudioCapture(std::int64_t capacityFrames, int channels)
    : capacityFrames_(std::max<std::int64_t>(capacityFrames, 0)),
      channels_(channels),
      samples_(std::size_t(capacityFrames_) * std::size_t(channels)) {}

void AudioCapture::Append(const float* samples, int frames) {
  // Relaxed is enough because Append alone changes the count.
  const std::int64_t kept = frames_.load(std::memory_order_relaxed);
  const std::int64_t room = capacityFrames_ - kept;
  const std::int64_t taken = std::clamp<std::int64_t>(frames, 0, room);
  if (taken > 0) {
    std::memcpy(samples_.data() + kept * channels_, samples, std::size_t(taken) * std::size_t(channels_) * sizeof(float));
    // Stored after the copy: a reader that acquires this count also sees the samples it covers.
    frames_.store(kept + taken, std::memory_order_release);
  }
  // With room for 100 of 480 frames, 100 are kept and this is set.
  if (taken < frames) full_.store(true, std::memory_order_release);
}

std::span<const float> AudioCapture::Samples() const {
  return std::span<const float>(samples_).first(std::size_t(Frames()) * std::size_t(channels_));
}

}  // namespace Engine::Audio
