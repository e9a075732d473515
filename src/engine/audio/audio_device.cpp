/*
 * Keeps the mixer rendering at a steady pace, with or without sound hardware. SDL's callback or,
 * when no device opens, a thread of its own calls Render, which mixes the period and offers it to
 * the capture if there is one. The constructor starts one of the two and the destructor ends it.
 */
#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace Engine::Audio {

void AudioDevice::Pull(void* self, std::uint8_t* stream, int length) {
  // SDL counts bytes: 3840 of them are 480 stereo frames of 8 bytes.
  static_cast<AudioDevice*>(self)->Render(reinterpret_cast<float*>(stream),
                                          length / int(Mixer::kChannels * sizeof(float)));
}

void AudioDevice::Render(float* out, int frames) {
  mixer_.Render(out, frames);
  if (capture_) capture_->Append(out, frames);
}

AudioDevice::AudioDevice(Mixer& mixer, AudioCapture* capture) : mixer_(mixer), capture_(capture) {
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else {
    subsystemStarted_ = true;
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
    if (device_ == 0) why = SDL_GetError();
  }
  if (device_ != 0) {
    // SDL opens a device paused, so the callback runs from here on.
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  Log::Warning("no sound device (" + why + "): playing silently");
  silentThread_ = std::thread([this] { RunSilently(); });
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
