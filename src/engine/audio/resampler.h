// Changes the rate of a stereo float signal with a windowed-sinc filter (24 taps, Blackman
// window, coefficients interpolated between 128 phases), cutting below the lower Nyquist
// frequency so that music neither aliases nor dulls. No allocation: the buffer is fixed.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

namespace Engine::Audio {

class Resampler {
 public:
  static constexpr int kHalfTaps = 12;  // 8 lets a 96 kHz source alias at -22 dB
  static constexpr int kTaps = 2 * kHalfTaps;
  static constexpr int kPhases = 128;
  static constexpr int kCapacity = 1024;  // source frames held

  // Builds the filter for `inRate` → `outRate` (only when the pair changes) and clears the state.
  void Configure(int inRate, int outRate);
  // Forgets the signal so far, as at the start of a sound.
  void Reset();
  double Step() const { return step_; }

  // Up to `frames` output frames into `out`. `pull(float* dst, int max)` gives up to `max` source
  // frames and 0 when it has none now; the count made is returned (fewer when the source ran dry).
  template <typename Pull>
  int Process(float* out, int frames, Pull&& pull) {
    for (int o = 0; o < frames; ++o) {
      while (index_ + kHalfTaps >= filled_) {
        if (filled_ == kCapacity) Compact();
        const int want = std::min(kCapacity - filled_, int(double(frames - o) * step_) + kHalfTaps + 2);
        const int got = pull(staged_.data(), want);
        if (got <= 0) return o;
        Take(got);
      }
      Filter(out + 2 * o);
      fraction_ += step_;
      const int whole = int(fraction_);
      index_ += whole;
      fraction_ -= whole;
    }
    return frames;
  }

 private:
  void Filter(float* out) const;
  void Compact();
  // Moves `frames` pulled frames from the interleaved stage into the planar buffers.
  void Take(int frames);

  int inRate_ = 0;
  int outRate_ = 0;
  double step_ = 1.0;
  int index_ = 0;  // the source frame at or before the output time
  double fraction_ = 0.0;
  int filled_ = 0;
  // Planar, so that the filter runs over contiguous samples.
  std::array<float, kCapacity> left_{};
  std::array<float, kCapacity> right_{};
  std::array<float, 2 * kCapacity> staged_{};
  std::array<float, (kPhases + 1) * kTaps> table_{};
};

}  // namespace Engine::Audio
