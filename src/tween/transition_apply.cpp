/*
 * Turns a start state, a change and an eased progress into scale, position, rotation and opacity,
 * and writes them to a target. The constructor does the work that depends only on the start and
 * the anchor, so one PreparedStart serves many ease values. Scale depth, position and rotation add
 * a share of the change to the start, while alpha blends towards an absolute end value.
 */
#include <cmath>

#include "script/script_parser.h"
#include "tween/prepared_start.h"
#include "tween/stage_coordinates.h"
#include "tween/transition.h"

namespace ADV::Stage {
namespace {

// The scale at the depth reached at `ease`: the change rounded to the nearest integer, halves
// to even (the default rounding mode).
float EasedScale(const Transition::Control& original, const Transition::Control& to, float ease) {
  // With to.z 5, ease 0.5 gives 2.5, which rounds to 2; with to.z 7 it gives 3.5, which rounds to
  // 4.
  const std::int32_t depth = StageCoordinates::AddDepth(original.z, std::nearbyint(static_cast<float>(to.z) * ease));
  return Common::ScriptParser::ConvertZtoScale(depth);
}

}  // namespace

PreparedStart::PreparedStart(const Transition::Control& original, Engine::Vector2 anchor)
    : original_(original), anchorOffset_(StageCoordinates::AnchorOffset(anchor)) {
  // Depth-neutral and centre-relative. (No integer depth gives a scale of exactly zero.)
  const float startScale = Common::ScriptParser::ConvertZtoScale(original.z);
  // Takes out the offset and the start scale so that Position can put in the new scale. With
  // offset 100, x 300 and start scale 2 this holds 100; at scale 3 with no move, x becomes 100 + 3
  // * 100 = 400.
  centred_ = {(original.position.x - anchorOffset_.x) / startScale,
              (original.position.y - anchorOffset_.y) / startScale};
}

Engine::Vector3 PreparedStart::Scale(const Transition::Control& to, float ease) const {
  const float s = EasedScale(original_, to, ease);
  // x and y follow the rounded depth, z the unrounded one.
  return {s, s, static_cast<float>(original_.z) + static_cast<float>(to.z) * ease};
}

Engine::Vector3 PreparedStart::Position(const Transition::Control& to, float ease) const {
  const float s = EasedScale(original_, to, ease);
  // The move is scaled too: a move of 10 at scale 2 shifts the result by 20.
  return {anchorOffset_.x + s * (centred_.x + to.position.x * ease),
          anchorOffset_.y + s * (centred_.y + to.position.y * ease), 0.0f};
}

Engine::Vector3 PreparedStart::Rotation(const Transition::Control& to, float ease) const {
  return {0.0f, 0.0f, original_.rotation + to.rotation * ease};
}

float PreparedStart::Alpha(const Transition::Control& to, float ease) const {
  // Ease is not clamped, so a curve that leaves 0 to 1 also takes alpha beyond its two ends.
  return (1.0f - ease) * original_.alpha + ease * to.alpha;
}

void PreparedStart::ApplyTo(Transition::ITransitionController& target, const Transition::Control& to,
                            float ease) const {
  Engine::IStageTransform& transform = target.transform();
  // Worked out once for both writes below, which repeat the formulas of Scale and Position and
  // must stay in step with them.
  const float s = EasedScale(original_, to, ease);
  transform.LocalScale({s, s, static_cast<float>(original_.z) + static_cast<float>(to.z) * ease});
  transform.LocalPosition({anchorOffset_.x + s * (centred_.x + to.position.x * ease),
                           anchorOffset_.y + s * (centred_.y + to.position.y * ease), 0.0f});
  target.Rotate(Rotation(to, ease));
  target.Alpha(Alpha(to, ease));
}

}  // namespace ADV::Stage

Engine::Vector3 Transition::ApplyToScale(const Control& original, const Control& to, float ease) {
  // Scale never reads the anchor offset, so the anchor passed here does not affect the result.
  return ADV::Stage::PreparedStart(original, {0.5f, 0.5f}).Scale(to, ease);
}

// The pivot offset enters once added and once subtracted, so it is left out.
Engine::Vector3 Transition::ApplyToPosition(const Control& original, const Control& to, Engine::Vector2 /*pivot*/,
                                            Engine::Vector2 anchor, float ease) {
  return ADV::Stage::PreparedStart(original, anchor).Position(to, ease);
}

Engine::Vector3 Transition::ApplyToRotation(const Control& original, const Control& to, float ease) {
  return {0.0f, 0.0f, original.rotation + to.rotation * ease};
}

void Transition::ApplyTo(ITransitionController& target, const Control& original, const Control& to,
                         Engine::Vector2 anchor, float ease) {
  ADV::Stage::PreparedStart(original, anchor).ApplyTo(target, to, ease);
}
