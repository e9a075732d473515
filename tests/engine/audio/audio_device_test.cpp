// The sound device on SDL: with the dummy driver it pulls the mix as a sound card would; with no
// usable driver at all the mix is still pulled (sounds run to their end) and the log says once
// that nothing is heard. Either way a capture given to it keeps what was pulled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace {

// Waits (up to a generous limit: the device's thread runs on its own clock) until the device
// has pulled at least `frames` frames; the frames pulled.
std::int64_t PulledAtLeast(const Engine::Audio::Mixer& mixer, std::int64_t frames) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.RenderedFrames() < frames && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return mixer.RenderedFrames();
}

struct DriverCase {
  const char* driver;
  bool silent;
  // Kept: the line is the caller's to log (a device opened off the main thread), once.
  Engine::Audio::AudioDevice::Notice notice = Engine::Audio::AudioDevice::Notice::Log;
};

class AudioDeviceDriver : public testing::TestWithParam<DriverCase> {};

TEST_P(AudioDeviceDriver, PullsTheMixAndSaysOnceWhenNothingIsHeard) {
  setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
  Engine::Log::Capture log;
  Engine::Audio::Mixer mixer;
  Engine::Audio::AudioCapture capture(Engine::Audio::Mixer::kSampleRate, Engine::Audio::Mixer::kChannels);
  {
    Engine::Audio::AudioDevice device(mixer, &capture, GetParam().notice);
    EXPECT_EQ(device.Silent(), GetParam().silent);
    const bool kept = GetParam().notice == Engine::Audio::AudioDevice::Notice::Keep;
    const std::string notice = device.TakeNotice();
    EXPECT_EQ(notice.find("no sound device") != std::string::npos, kept && GetParam().silent) << notice;
    EXPECT_EQ(device.TakeNotice(), "") << "told once";
    EXPECT_GE(PulledAtLeast(mixer, 4 * Engine::Audio::AudioDevice::kPeriodFrames),
              4 * Engine::Audio::AudioDevice::kPeriodFrames);
  }
  int told = 0;
  for (const std::string& line : log.Lines()) told += line.find("no sound device") != std::string::npos ? 1 : 0;
  EXPECT_EQ(told, GetParam().silent && GetParam().notice == Engine::Audio::AudioDevice::Notice::Log ? 1 : 0);
  const std::int64_t after = mixer.RenderedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(mixer.RenderedFrames(), after) << "nothing pulls once the device is gone";
  EXPECT_EQ(capture.Frames(), std::min(after, capture.CapacityFrames())) << "every pulled frame that fits is kept";
  EXPECT_EQ(capture.Full(), after > capture.CapacityFrames());
  unsetenv("SDL_AUDIODRIVER");
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioDeviceDriver,
                         testing::Values(DriverCase{"dummy", false}, DriverCase{"no-such-driver", true},
                                         DriverCase{"no-such-driver", true, Engine::Audio::AudioDevice::Notice::Keep}));

}  // namespace
