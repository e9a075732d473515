// An audio stream for movie tests: it keeps what the decoder wrote (up to a capacity, as a real
// stream refuses frames when full) and reports a played position the test sets.
#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/audio/i_audio_stream.h"
#include "engine/audio/i_mixer.h"

namespace Engine::Video::Testing {

// The decoder may write from its own thread while a test reads, so the samples are touched only
// under the mutex and the played position is atomic.
class FakeAudioStream final : public Audio::IAudioStream {
 public:
  // The default of 4,194,304 frames is about 87 seconds at 48 kHz, so a short movie does not fill
  // it.
  explicit FakeAudioStream(int capacityFrames = 1 << 22) : capacity_(capacityFrames) {}

  Audio::AudioFormat Format() const override { return {48000, 2}; }
  int Write(const float* frames, int count) override {
    const std::lock_guard lock(mutex_);
    // Samples are interleaved stereo, two floats to a frame. With a capacity of 16 and 10 frames
    // held, a write of 20 takes 6 frames, or 12 floats, and returns 6.
    const int taken = std::min(count, capacity_ - static_cast<int>(samples_.size() / 2));
    samples_.insert(samples_.end(), frames, frames + static_cast<std::ptrdiff_t>(taken) * 2);
    return taken;
  }
  int Space() const override {
    const std::lock_guard lock(mutex_);
    return capacity_ - static_cast<int>(samples_.size() / 2);
  }
  void SetVolume(float value) override { volume = value; }
  void Pause() override { paused = true; }
  void Resume() override { paused = false; }
  void Clear() override {
    const std::lock_guard lock(mutex_);
    samples_.clear();
    played = 0;
  }
  std::int64_t PlayedFrames() const override { return played.load(); }

  std::int64_t WrittenFrames() const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(samples_.size() / 2);
  }
  float Peak() const {
    const std::lock_guard lock(mutex_);
    float peak = 0;
    for (float sample : samples_) peak = std::max(peak, std::abs(sample));
    return peak;
  }

  std::atomic<std::int64_t> played{0};
  // Stays at -1 until SetVolume is called, which tells an unset volume from a muted one.
  float volume = -1;
  bool paused = false;

 private:
  mutable std::mutex mutex_;
  int capacity_;
  std::vector<float> samples_;
};

// A mixer that hands out one such stream and nothing else.
class StreamOnlyMixer final : public Audio::IMixer {
 public:
  explicit StreamOnlyMixer(int capacityFrames = 1 << 22) : capacity_(capacityFrames) {}
  std::unique_ptr<Audio::IAudioPlayer> CreatePlayer() override { return nullptr; }
  std::unique_ptr<Audio::IIntroLoopPlayer> CreateIntroLoopPlayer() override { return nullptr; }
  // The requested format is ignored; the stream reports 48 kHz stereo whatever is asked for.
  std::unique_ptr<Audio::IAudioStream> CreateStream(Audio::AudioFormat) override {
    auto stream = std::make_unique<FakeAudioStream>(capacity_);
    last = stream.get();
    return stream;
  }
  void Update() override {}

  // Not owned: the caller of CreateStream holds the stream, so this is valid only while that owner
  // keeps it.
  FakeAudioStream* last = nullptr;

 private:
  int capacity_;
};

}  // namespace Engine::Video::Testing
