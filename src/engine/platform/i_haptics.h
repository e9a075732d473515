// Haptic feedback as game code asks for it: a short impact of one of three strengths. Devices
// without a vibration motor simply do nothing, so callers never check first.
#pragma once

namespace Engine {

enum class HapticImpact { Light, Medium, Heavy };

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Impact(HapticImpact impact) = 0;
  // Whether impacts reach a device (a rumble-capable controller); for settings screens.
  virtual bool Available() const = 0;
};

// Feedback for machines without a motor, and for headless runs.
class NoHaptics final : public IHaptics {
 public:
  void Impact(HapticImpact) override {}
  bool Available() const override { return false; }
};

}  // namespace Engine
