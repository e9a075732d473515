#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace Engine::Audio {

namespace {

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes lines of its own to standard error for a device it cannot open (eight on a machine
// with no sound card) before SDL gives the reason in one; from here on it says nothing. The
// library stays loaded, since the handler is kept in it.
void QuietenAlsa() {
  [[maybe_unused]] static const bool quiet = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    const auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return setHandler && setHandler(SayNothing) == 0;
  }();
}

}  // namespace

void AudioDevice::Pull(void* self, std::uint8_t* stream, int length) {
  // SDL counts bytes: 3840 of them are 480 stereo frames of 8 bytes.
  static_cast<AudioDevice*>(self)->Render(reinterpret_cast<float*>(stream),
                                          length / int(Mixer::kChannels * sizeof(float)));
}

void AudioDevice::Render(float* out, int frames) {
  mixer_.Render(out, frames);
  if (capture_) capture_->Append(out, frames);
}

AudioDevice::AudioDevice(Mixer& mixer, AudioCapture* capture, Notice notice) : mixer_(mixer), capture_(capture) {
  QuietenAlsa();
  const std::string why = OpenDevice(nullptr);
  if (device_ != 0) return;
  silent_ = true;
  notice_ = "no sound device (" + why + "): playing silently";
  if (notice == Notice::Log) Log::Warning(TakeNotice());
  // SDL's dummy device pulls the mix at a sound card's pace, so sounds still end on time.
  if (OpenDevice("dummy").empty()) return;
  silentThread_ = std::thread([this] { RunSilently(); });
}

std::string AudioDevice::OpenDevice(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) return SDL_GetError();
  SDL_AudioSpec wanted{};
  wanted.freq = Mixer::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = Mixer::kChannels;
  wanted.samples = kPeriodFrames;
  wanted.callback = Pull;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  subsystemStarted_ = true;
  SDL_PauseAudioDevice(device_, 0);
  return {};
}

AudioDevice::~AudioDevice() {
  // SDL makes no callback after this returns, so none can use the destroyed object.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  stopping_ = true;
  if (silentThread_.joinable()) silentThread_.join();
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::RunSilently() {
  std::vector<float> period(std::size_t(kPeriodFrames * Mixer::kChannels));
  const auto step = std::chrono::microseconds(1'000'000LL * kPeriodFrames / Mixer::kSampleRate);
  auto next = std::chrono::steady_clock::now();
  while (!stopping_) {
    Render(period.data(), kPeriodFrames);
    // Added to the last deadline, not to the current time, so time spent rendering does not add up
    // as drift.
    next += step;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace Engine::Audio
