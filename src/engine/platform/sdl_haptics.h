// Impacts played as short rumbles on the first haptic device SDL finds (a force-feedback
// gamepad on a desktop). Without one, or when the device refuses rumble, impacts do nothing.
#pragma once

#include "engine/platform/i_haptics.h"

struct _SDL_Haptic;

namespace Engine {

class SdlHaptics final : public IHaptics {
 public:
  // Expects SDL's haptic subsystem to be initialised (it may have failed: then no device).
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Impact(HapticImpact impact) override;
  bool Available() const override { return device_ != nullptr; }

 private:
  _SDL_Haptic* device_ = nullptr;
};

}  // namespace Engine
