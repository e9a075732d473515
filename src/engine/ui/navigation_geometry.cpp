/*
 * Picks the next rectangle for an arrow key by scoring each candidate's centre on its distance
 * ahead and its distance to the side, the lowest score winning.
 */
#include "engine/ui/navigation_geometry.h"

#include <cmath>

#include "engine/core/vector2.h"

namespace Engine::UI {

namespace {

// Centres closer than this along the direction count as level: float noise is no step.
constexpr float kLevel = 0.5f;
// With 2, a button 100 straight below scores 100 and beats one 60 below and 30 aside, which scores
// 60 + 2 * 30 = 120.
constexpr float kSidewaysWeight = 2.0f;

Vector2 Centre(const Render::RectF& rect) { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }

Vector2 Unit(NavigationDirection direction) {
  switch (direction) {
    case NavigationDirection::Left: return {-1, 0};
    case NavigationDirection::Right: return {1, 0};
    case NavigationDirection::Up: return {0, -1};
    case NavigationDirection::Down: return {0, 1};
  }
  return {};
}

}  // namespace

std::optional<std::size_t> NearestInDirection(const Render::RectF& from, std::span<const Render::RectF> candidates,
                                              NavigationDirection direction) {
  const Vector2 origin = Centre(from);
  const Vector2 unit = Unit(direction);
  std::optional<std::size_t> best;
  float bestScore = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Vector2 offset = Centre(candidates[i]) - origin;
    const float ahead = offset.x * unit.x + offset.y * unit.y;
    if (ahead <= kLevel) continue;
    // The cross product with a unit vector is the distance from the line of travel; for Down it is
    // |offset.x|.
    const float sideways = std::fabs(offset.x * unit.y - offset.y * unit.x);
    const float score = ahead + kSidewaysWeight * sideways;
    // Strictly less, so the earlier candidate wins a tie.
    if (!best || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace Engine::UI
