// The mixer's output for a player: the default sound device through SDL at 48 kHz stereo
// float, its callback pulling the mix. A machine with no sound device plays silently (a thread
// keeps the mix running at real-time pace, so sounds still end) and says so once in the log.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/audio/mixer.h"

namespace Engine::Audio {

class AudioDevice {
 public:
  static constexpr int kPeriodFrames = 480;  // 10 ms

  explicit AudioDevice(Mixer& mixer);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when no device could be opened and the mix goes nowhere.
  bool Silent() const { return device_ == 0; }

 private:
  void RunSilently();

  Mixer& mixer_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  std::atomic<bool> stopping_{false};
  std::thread silentThread_;
};

}  // namespace Engine::Audio
