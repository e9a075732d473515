/*
 * Pins the easing curves, called directly as a function of time, duration, type and parameter. A
 * table fixes each curve at chosen points, and a second test covers durations of zero and below.
 * Curves need not finish at 1: SIN, QUAKE and JUMP finish at 0 and TRIANGLE at -1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tween/transition.h"

namespace {

using EaseType = Transition::EaseType;

struct EaseCase {
  EaseType type;
  // Matters to QUAKE, where it sets both the number of swings and their height. With 10, each
  // swing lasts a tenth of the duration, so the first crest is at 0.05 with 10 * 0.95 = 9.5.
  std::int32_t param;
  float t;
  float expected;
};

TEST(TransitionEase, CurvesAtKnownPoints) {
  const EaseCase cases[] = {
      {EaseType::LINEAR, 0, 0.0f, 0.0f},
      {EaseType::LINEAR, 0, 0.25f, 0.25f},
      {EaseType::LINEAR, 0, 1.0f, 1.0f},
      {EaseType::ACCELERATE, 0, 0.0f, 0.0f},
      {EaseType::ACCELERATE, 0, 0.5f, 0.29289322f},
      {EaseType::ACCELERATE, 0, 1.0f, 1.0f},
      {EaseType::DECELERATION, 0, 0.5f, 0.70710678f},
      {EaseType::DECELERATION, 0, 1.0f, 1.0f},
      {EaseType::SIN, 0, 0.25f, 1.0f},
      {EaseType::SIN, 0, 0.5f, 0.0f},
      {EaseType::SIN, 0, 0.75f, -1.0f},
      {EaseType::SIN, 0, 1.0f, 0.0f},
      {EaseType::TRIANGLE, 0, 0.0f, -1.0f},
      {EaseType::TRIANGLE, 0, 0.25f, 0.0f},
      {EaseType::TRIANGLE, 0, 0.5f, 1.0f},
      {EaseType::TRIANGLE, 0, 0.75f, 0.0f},
      {EaseType::TRIANGLE, 0, 1.0f, -1.0f},
      {EaseType::QUAKE, 10, 0.0f, 0.0f},
      {EaseType::QUAKE, 10, 0.05f, 9.5f},  // the first swing's crest, decayed by 5 %
      {EaseType::QUAKE, 10, 0.15f, -8.5f},
      {EaseType::QUAKE, 10, 1.0f, 0.0f},
      {EaseType::QUAKE, 0, 0.3f, 0.0f},  // no swings
      {EaseType::JUMP, 0, 0.5f, 1.0f},
      {EaseType::JUMP, 0, 1.0f, 0.0f},
      {EaseType::SIGMOID, 0, 0.0f, 0.0f},
      {EaseType::SIGMOID, 0, 0.25f, 0.14644661f},
      {EaseType::SIGMOID, 0, 0.5f, 0.5f},
      {EaseType::SIGMOID, 0, 1.0f, 1.0f},
      // Values outside the enumeration act as LINEAR.
      {static_cast<EaseType>(8), 0, 0.3f, 0.3f},
      {static_cast<EaseType>(-1), 0, 0.7f, 0.7f},
      {static_cast<EaseType>(1000), 5, 0.3f, 0.3f},
  };
  for (const EaseCase& c : cases) {
    // t is time / duration: the same point on a two-second curve.
    const float value = Transition::Ease(2.0f * c.t, 2.0f, c.type, c.param);
    // Around 9.5 neighbouring floats lie about 1e-6 apart, so the tolerance leaves the QUAKE rows
    // roughly two steps.
    EXPECT_NEAR(value, c.expected, 2e-6f) << "type " << static_cast<int>(c.type) << " t " << c.t;
  }
}

TEST(TransitionEase, ZeroDurationIsTheEndNotANonNumber) {
  // Type 8 is already outside the enumeration, so the fallback is covered too. Unguarded, 0 / 0
  // would be NaN.
  for (int type = 0; type <= 8; ++type) {
    const float value = Transition::Ease(0.0f, 0.0f, static_cast<EaseType>(type), 3);
    EXPECT_FALSE(std::isnan(value)) << type;
  }
  EXPECT_EQ(Transition::Ease(0.0f, 0.0f, EaseType::LINEAR), 1.0f);
  // The plain ratio would be -0.5; a negative duration counts as finished instead.
  EXPECT_EQ(Transition::Ease(1.0f, -2.0f, EaseType::SIGMOID), 1.0f);
}

}  // namespace
