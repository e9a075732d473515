// The mixer's output for a player: the default sound device through SDL at 48 kHz stereo
// float, its callback pulling the mix. A machine with no sound device plays silently (a thread
// keeps the mix running at real-time pace, so sounds still end) and says so once in the log.
// What is pulled can be kept in a capture made beforehand.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/audio/audio_capture.h"
#include "engine/audio/mixer.h"

namespace Engine::Audio {

class AudioDevice {
 public:
  static constexpr int kPeriodFrames = 480;  // 10 ms

  // With `capture`, every pulled period is also appended to it (it must outlive the device).
  explicit AudioDevice(Mixer& mixer, AudioCapture* capture = nullptr);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when no device could be opened and the mix goes nowhere.
  bool Silent() const { return device_ == 0; }

 private:
  static void Pull(void* self, std::uint8_t* stream, int length);
  void Render(float* out, int frames);
  void RunSilently();

  Mixer& mixer_;
  AudioCapture* capture_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  std::atomic<bool> stopping_{false};
  std::thread silentThread_;
};

}  // namespace Engine::Audio
