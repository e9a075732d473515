#include "engine/audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Audio {

namespace {

double Sinc(double x) {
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
    step_ = double(inRate) / double(outRate);
    // Below the lower of the two Nyquist frequencies, with a little room for the transition band.
    const double cutoff = std::min(1.0, double(outRate) / double(inRate)) * 0.92;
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
  std::fill(buffer_.begin(), buffer_.begin() + 2 * (kHalfTaps - 1), 0.0f);
  filled_ = kHalfTaps - 1;
  index_ = kHalfTaps - 1;
  fraction_ = 0.0;
}

void Resampler::Filter(float* out) const {
  const double phase = fraction_ * kPhases;
  const int p = std::min(int(phase), kPhases - 1);
  const float t = float(phase - p);
  const float* a = table_.data() + p * kTaps;
  const float* b = a + kTaps;
  const float* x = buffer_.data() + 2 * (index_ - kHalfTaps + 1);
  float left = 0.0f;
  float right = 0.0f;
  for (int j = 0; j < kTaps; ++j) {
    const float c = a[j] + t * (b[j] - a[j]);
    left += c * x[2 * j];
    right += c * x[2 * j + 1];
  }
  out[0] = left;
  out[1] = right;
}

void Resampler::Compact() {
  const int keep = index_ - kHalfTaps + 1;
  std::memmove(buffer_.data(), buffer_.data() + 2 * keep, std::size_t(2 * (filled_ - keep)) * sizeof(float));
  filled_ -= keep;
  index_ -= keep;
}

}  // namespace Engine::Audio
