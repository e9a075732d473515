#include <cmath>

#include "tween/transition.h"

namespace {

// Single precision throughout, with these constants, so that curves match frame for frame.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = kPi / 2.0f;

}  // namespace

float Transition::Ease(float time, float duration, EaseType type, std::int32_t param) {
  // A zero or negative duration has already ended; dividing by it would give no number.
  const float t = duration > 0.0f ? time / duration : 1.0f;
  switch (type) {
    case EaseType::LINEAR: return t;
    case EaseType::ACCELERATE: return 1.0f - std::cos(kHalfPi * t);
    case EaseType::DECELERATION: return std::sin(kHalfPi * t);
    case EaseType::SIN: return std::sin(kTwoPi * t);
    case EaseType::TRIANGLE: {
      const float u = t <= 0.5f ? t : 1.0f - t;
      return 4.0f * u - 1.0f;
    }
    case EaseType::QUAKE: return 10.0f * (1.0f - t) * std::sin(static_cast<float>(param) * kPi * t);
    case EaseType::JUMP: return std::sin(kPi * t);
    case EaseType::SIGMOID: return (1.0f - std::cos(kPi * t)) / 2.0f;
  }
  return t;
}
