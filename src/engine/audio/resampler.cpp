/*
 * Configure tabulates the filter, one row of 24 weights for each fractional position between two
 * source frames, and Process in the header walks the output. For each output frame it pulls until
 * 12 frames lie beyond index_, calls Filter, and moves index_ and fraction_ on by step_. Take
 * appends pulled frames at filled_, and Compact makes room once the buffer is full. Configure has
 * to come before the first Process, since the table starts as zeros.
 */
#include "engine/audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Audio {

namespace {

double Sinc(double x) {
  // The limit at zero, where the division below would give NaN.
  if (std::abs(x) < 1e-9) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

double Blackman(double x) {  // x in -1..1
  if (std::abs(x) >= 1.0) return 0.0;
  return 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2.0 * std::numbers::pi * x);
}

}  // namespace

void Resampler::Configure(int inRate, int outRate) {
  if (inRate != inRate_ || outRate != outRate_) {
    inRate_ = inRate;
    outRate_ = outRate;
    // Source frames per output frame: 44100 to 48000 gives 0.91875.
    step_ = double(inRate) / double(outRate);
    // Below the lower of the two Nyquist frequencies, with a little room for the transition band.
    const double cutoff = std::min(1.0, double(outRate) / double(inRate)) * 0.92;
    // One row more than there are phases, so that Filter can blend the last phase with the row
    // after it.
    for (int p = 0; p <= kPhases; ++p) {
      float* row = table_.data() + p * kTaps;
      double sum = 0.0;
      for (int j = 0; j < kTaps; ++j) {
        const double distance = double(j - kHalfTaps + 1) - double(p) / kPhases;
        const double value = cutoff * Sinc(cutoff * distance) * Blackman(distance / kHalfTaps);
        row[j] = float(value);
        sum += value;
      }
      for (int j = 0; j < kTaps; ++j) row[j] = float(row[j] / sum);  // unity gain at DC
    }
  }
  Reset();
}

void Resampler::Reset() {
  // The taps before the first frame see silence.
  std::fill(left_.begin(), left_.begin() + kHalfTaps - 1, 0.0f);
  std::fill(right_.begin(), right_.begin() + kHalfTaps - 1, 0.0f);
  filled_ = kHalfTaps - 1;
  // The first real frame lands at 11, right under index_, with 11 silent ones before it.
  index_ = kHalfTaps - 1;
  fraction_ = 0.0;
}

void Resampler::Filter(float* out) const {
  const double phase = fraction_ * kPhases;
  const int p = std::min(int(phase), kPhases - 1);
  // With fraction_ at 0.3 the phase is 38.4, so rows 38 and 39 are blended with t about 0.4.
  const float t = float(phase - p);
  const float* a = table_.data() + p * kTaps;
  const float* b = a + kTaps;
  const int first = index_ - kHalfTaps + 1;
  const float* l = left_.data() + first;
  const float* r = right_.data() + first;
  // Four independent partial sums, so that the compiler can keep them in one vector register.
  constexpr int kLanes = 4;
  static_assert(kTaps % kLanes == 0);
  float sumLeft[kLanes] = {};
  float sumRight[kLanes] = {};
  for (int j = 0; j < kTaps; j += kLanes) {
    for (int k = 0; k < kLanes; ++k) {
      const float c = a[j + k] + t * (b[j + k] - a[j + k]);
      sumLeft[k] += c * l[j + k];
      sumRight[k] += c * r[j + k];
    }
  }
  out[0] = (sumLeft[0] + sumLeft[1]) + (sumLeft[2] + sumLeft[3]);
  out[1] = (sumRight[0] + sumRight[1]) + (sumRight[2] + sumRight[3]);
}

void Resampler::Compact() {
  // The oldest frame the next Filter reads; what lies before it goes, and index_ ends up at 11
  // again.
  const int keep = index_ - kHalfTaps + 1;
  const std::size_t count = std::size_t(filled_ - keep);
  std::memmove(left_.data(), left_.data() + keep, count * sizeof(float));
  std::memmove(right_.data(), right_.data() + keep, count * sizeof(float));
  filled_ -= keep;
  index_ -= keep;
}

void Resampler::Take(int frames) {
  for (int i = 0; i < frames; ++i) {
    left_[std::size_t(filled_ + i)] = staged_[std::size_t(2 * i)];
    right_[std::size_t(filled_ + i)] = staged_[std::size_t(2 * i + 1)];
  }
  filled_ += frames;
}

}  // namespace Engine::Audio
