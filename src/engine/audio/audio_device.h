// The mixer's output for a player: the default sound device through SDL at 48 kHz stereo
// float, its callback pulling the mix. A machine with no sound device plays silently through
// SDL's dummy device (it keeps the mix running at real-time pace, so sounds still end) and says
// so in one line of the log, without the sound library's own.
// What is pulled can be kept in a capture made beforehand.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include "engine/audio/audio_capture.h"
#include "engine/audio/mixer.h"

namespace Engine::Audio {

class AudioDevice {
 public:
  static constexpr int kPeriodFrames = 480;  // 10 ms

  // Whether a device that cannot be opened is told in the log now, or kept for TakeNotice (a
  // device opened on a thread of its own: the log is the main thread's).
  enum class Notice { Log, Keep };

  // With `capture`, every pulled period is also appended to it (it must outlive the device).
  explicit AudioDevice(Mixer& mixer, AudioCapture* capture = nullptr, Notice notice = Notice::Log);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when no device could be opened and the mix goes nowhere (SDL's dummy device, else a
  // thread of its own, pulls it).
  bool Silent() const { return silent_; }
  // With Notice::Keep: the line the log would have had, once; "" when there is none (left).
  std::string TakeNotice() { return std::exchange(notice_, {}); }

 private:
  // Starts SDL's sound with `driver` (null: SDL's own choice) and plays through its default
  // device; "" or why it could not.
  std::string OpenDevice(const char* driver);
  static void Pull(void* self, std::uint8_t* stream, int length);
  void Render(float* out, int frames);
  void RunSilently();

  Mixer& mixer_;
  AudioCapture* capture_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  bool silent_ = false;
  std::string notice_;
  std::atomic<bool> stopping_{false};
  std::thread silentThread_;
};

}  // namespace Engine::Audio
