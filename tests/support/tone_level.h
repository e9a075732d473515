// How loud one tone, or the strongest tone of a band, is in a piece of sound: a Hann-windowed
// single-bin DFT (Goertzel's recurrence) at any frequency, in dB where a full-scale sine reads
// 0 dB. Shared by the tests that listen to whole runs and by the WAV probe of the window tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace TestSupport {

// A single frequency (low == high) or the band low..high, scanned in `step` Hz.
struct Tone {
  double low = 0.0;
  double high = 0.0;
  double step = 5.0;
};

// Anything quieter reads as this floor, so that silence compares and prints.
inline constexpr double kSilenceDb = -150.0;

// Level of the `frequency` component of `block` in dB (the sine's peak against full scale).
inline double ToneLevelDb(std::span<const float> block, int rate, double frequency) {
  const std::size_t n = block.size();
  if (n < 2) return kSilenceDb;
  const double pi = std::acos(-1.0);
  const double omega = 2.0 * pi * frequency / rate;
  const double coefficient = 2.0 * std::cos(omega);
  double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(n - 1));
    windowSum += w;
    const double s = w * block[i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double re = s1 - s2 * std::cos(omega);
  const double im = s2 * std::sin(omega);
  const double amplitude = 2.0 * std::sqrt(re * re + im * im) / windowSum;
  return std::max(kSilenceDb, 20.0 * std::log10(std::max(amplitude, std::numeric_limits<double>::min())));
}

// The strongest level of the tone's frequencies in `block`.
inline double ToneLevelDb(std::span<const float> block, int rate, const Tone& tone) {
  double best = kSilenceDb;
  for (double f = tone.low; f <= tone.high + 1e-9; f += std::max(tone.step, 0.1)) {
    best = std::max(best, ToneLevelDb(block, rate, f));
  }
  return best;
}

// (left + right) / 2 of interleaved stereo.
inline std::vector<float> MonoOf(std::span<const float> stereo) {
  std::vector<float> mono(stereo.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return mono;
}

// The tone's level in windows of `window` frames, every `hop` frames from the start: entry k
// covers frames [k * hop, k * hop + window).
inline std::vector<double> ToneLevels(std::span<const float> mono, int rate, const Tone& tone, std::size_t window,
                                      std::size_t hop) {
  std::vector<double> levels;
  for (std::size_t start = 0; hop > 0 && start + window <= mono.size(); start += hop) {
    levels.push_back(ToneLevelDb(mono.subspan(start, window), rate, tone));
  }
  return levels;
}

// The highest level held by `count` windows in a row (the best of their quietest); the floor
// when there are fewer windows than that.
inline double SustainedDb(const std::vector<double>& levels, std::size_t count) {
  double best = kSilenceDb;
  count = std::max<std::size_t>(count, 1);
  for (std::size_t i = 0; i + count <= levels.size(); ++i) {
    best = std::max(best, *std::min_element(levels.begin() + std::ptrdiff_t(i), levels.begin() + std::ptrdiff_t(i + count)));
  }
  return best;
}

}  // namespace TestSupport
