// The volume and pan values game code may hand the mixer, made safe: a volume of -5 or 1000,
// or a NaN from a bad script value, becomes something the mix can play.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Audio {

inline float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
inline float ClampPan(float pan) { return std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f); }
// Seconds of fade as output frames; negative or NaN is no fade.
inline std::int64_t FadeFrames(float seconds, int rate) {
  if (!(seconds > 0.0f)) return 0;
  return std::int64_t(std::min(double(seconds), 3600.0) * rate + 0.5);
}

}  // namespace Engine::Audio
