/*
 * Samples keyframed curves and maps running time to clip time, keeping no state between calls.
 */
#include "engine/ui/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above guarantee a key on both sides of `time`. Of keys sharing a time, the last
  // one applies from that time on.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0 || interpolation == Interpolation::Step) return a.value;
  float t = (time - a.time) / span;
  if (interpolation == Interpolation::Smooth) t = t * t * (3 - 2 * t);
  return a.value + (b.value - a.value) * t;
}

float AnimationClip::LocalTime(float time) const {
  if (length <= 0) return 0;
  if (!loop) return std::min(time, length);
  // Time 2.5 in a clip of length 1 gives 0.5; exactly 1 wraps to 0.
  return std::fmod(std::max(time, 0.0f), length);
}

}  // namespace Engine::UI
