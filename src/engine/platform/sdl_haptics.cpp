/*
 * Opens the first haptic device that both supports rumble and accepts its setup, holds it until
 * destruction, and plays each impact as one rumble of fixed strength and length.
 */
#include "engine/platform/sdl_haptics.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.h"

namespace Engine {

namespace {

struct Rumble {
  float strength;
  unsigned milliseconds;
};

// Short enough to read as a tap rather than a buzz; the heavy one is felt through a grip.
Rumble RumbleFor(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return {0.25f, 20};
    case HapticImpact::Medium: return {0.5f, 30};
    case HapticImpact::Heavy: return {1.0f, 45};
  }
  // Reached only by a value outside the three cases; it gives a rumble of no strength and no
  // length.
  return {0.0f, 0};
}

}  // namespace

SdlHaptics::SdlHaptics() {
  if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
  for (int index = 0; index < SDL_NumHaptics() && device_ == nullptr; ++index) {
    SDL_Haptic* device = SDL_HapticOpen(index);
    if (device == nullptr) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      device_ = device;
      const char* name = SDL_HapticName(index);
      Log::Info(std::string("haptics: using ") + (name != nullptr ? name : "an unnamed device"));
    } else {
      // The destructor closes only the device kept in `device_`, so a refused one has to be closed
      // here before the next index is tried.
      SDL_HapticClose(device);
    }
  }
}

SdlHaptics::~SdlHaptics() {
  if (device_ != nullptr) SDL_HapticClose(device_);
}

void SdlHaptics::Impact(HapticImpact impact) {
  if (device_ == nullptr) return;
  const Rumble rumble = RumbleFor(impact);
  SDL_HapticRumblePlay(device_, rumble.strength, rumble.milliseconds);
}

}  // namespace Engine
