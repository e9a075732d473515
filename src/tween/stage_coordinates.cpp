/*
 * Converts anchors to stage offsets, and packs a depth into a local scale and reads it back.
 * Depths that come from floating-point values pass through SaturateToInt.
 */
#include "tween/stage_coordinates.h"

#include <cmath>
#include <limits>

#include "script/script_parser.h"

namespace ADV::Stage {
namespace {

std::int32_t SaturateToInt(double value) {
  // Casting a NaN or an out-of-range double to an integer is undefined in C++, so these cases are
  // settled before the cast.
  if (std::isnan(value)) return 0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace

Engine::Vector2 StageCoordinates::GetAnchor(const Engine::IStageTransform& transform) {
  return (transform.AnchorMin() + transform.AnchorMax()) * 0.5f;
}

Engine::Vector2 StageCoordinates::AnchorOffset(Engine::Vector2 anchor) {
  // An anchor of (0, 1) gives (0.5 * 1280, -0.5 * 720) = (640, -360).
  return {(0.5f - anchor.x) * kWidth, (0.5f - anchor.y) * kHeight};
}

Engine::Vector3 StageCoordinates::ScaleForDepth(std::int32_t z) {
  const float s = Common::ScriptParser::ConvertZtoScale(z);
  return {s, s, static_cast<float>(z)};
}

std::int32_t StageCoordinates::DepthOf(Engine::Vector3 localScale) {
  return SaturateToInt(std::trunc(static_cast<double>(localScale.z)));
}

std::int32_t StageCoordinates::AddDepth(std::int32_t z, double change) {
  // A fractional sum is cut towards zero: 10 - 0.5 gives 9.
  return SaturateToInt(static_cast<double>(z) + change);
}

}  // namespace ADV::Stage
