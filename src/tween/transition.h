// The tween engine behind every timed change on the stage: fades, moves, zooms, hops, shakes.
// Tween turns a duration and an easing curve into one eased progress value per frame; To maps
// progress onto a stage object's position, depth (and so scale), rotation and opacity; Show and
// Hide map it onto the opacity of graphics. Ending a To, Show or Hide early (cancelling it, or its
// host going away) still leaves the exact end state, so a skipped effect looks completed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/i_graphic.h"
#include "engine/core/i_stage_transform.h"
#include "engine/core/liveness.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/rx/observable.h"
#include "tween/tween_host.h"

class Transition {
 public:
  // Easing curves over t = elapsed / duration. SIN, QUAKE and JUMP come back to 0 for motions that
  // return to their start; SIGMOID is the curve of every fade. Other values act as LINEAR.
  enum class EaseType : std::int32_t {
    LINEAR = 0,
    ACCELERATE = 1,
    DECELERATION = 2,
    SIN = 3,
    TRIANGLE = 4,
    QUAKE = 5,  // param: half-swings over the duration, decaying to rest
    JUMP = 6,
    SIGMOID = 7,
  };

  // One tween description (a change) or one captured state (a start).
  class Control {
   public:
    Control() = default;
    Control(const Control&) = default;
    Control& operator=(const Control&) = default;

    Control Clone() const { return *this; }
    // "::Control = { x:…, y:…, z:…, r:…, a:… }", numbers with up to seven significant digits.
    std::string ToString() const;

    // As a start: the local position. As a change: the offset in depth-neutral units (x, y).
    Engine::Vector3 position{};
    // Depth in thousandths, or its change.
    std::int32_t z = 0;
    // Degrees about the screen normal, or its change.
    float rotation = 0.0f;
    // Opacity; as a change it is the target, not a difference.
    float alpha = 1.0f;
    // Width and height in units; carried along.
    Engine::Vector2 size{1.0f, 1.0f};
  };

  // A stage object that tweens can move.
  class ITransitionController {
   public:
    virtual ~ITransitionController() = default;
    virtual float Alpha() const = 0;
    virtual void Alpha(float value) = 0;
    virtual Engine::IStageTransform& transform() = 0;
    // Euler angles in degrees; tweens change only the third component.
    virtual Engine::Vector3 Rotate() const = 0;
    virtual void Rotate(Engine::Vector3 value) = 0;
    // Lets a running tween notice that the object has been destroyed.
    virtual Engine::LivenessToken AliveToken() const = 0;
  };

  using Progress = Engine::Rx::Observable<float>;

  // The curve at t = time / duration (t = 1 for a duration of 0 or less).
  static float Ease(float time, float duration, EaseType type, std::int32_t param = 0);

  // Eased progress, one value per update of `host` after subscription, the first computed with
  // elapsed 0; ends at the first update with elapsed > duration or with the host not active and
  // enabled (that update yields nothing), and when the host is destroyed. A duration of 0 or less
  // yields 1.0 and completes inside the Subscribe call. Cancelling applies nothing.
  static Progress Tween(const ADV::Stage::TweenHost& host, float duration, EaseType easeType, std::int32_t param = 0);

  // (s, s, original.z + to.z · ease) with s the scale of the depth original.z + round(to.z · ease),
  // halves rounded to even; the third component keeps the unrounded depth.
  static Engine::Vector3 ApplyToScale(const Control& original, const Control& to, float ease);
  // The local position after moving by to.position · ease in depth-neutral units and changing the
  // depth by to.z · ease; a depth change zooms about the stage centre. The pivot does not matter.
  static Engine::Vector3 ApplyToPosition(const Control& original, const Control& to, Engine::Vector2 pivot,
                                         Engine::Vector2 anchor, float ease);
  static Engine::Vector3 ApplyToRotation(const Control& original, const Control& to, float ease);
  // Writes scale, position, rotation and alpha, in that order.
  static void ApplyTo(ITransitionController& target, const Control& original, const Control& to,
                      Engine::Vector2 anchor, float ease);

  // `progress` passed on, with ApplyTo done for each value. The start state is `original`, or else
  // captured from the target now. With `random`, each subscription's first value picks a new offset
  // within ±to.position (x, y). When the subscription ends for any reason, the target is set to its
  // start state (`backto`) or its exact end state, before the subscriber hears of a completion.
  // The target may be destroyed meanwhile: it is then left alone.
  static Progress To(const Progress& progress, ITransitionController& target, const Control& to,
                     Engine::Vector2 anchor, bool backto, bool random,
                     const std::optional<Control>& original = std::nullopt);

  // Fades the enabled graphics in: alpha 0 now, the progress value while running, 1 at the end.
  static Progress Show(const Progress& progress, std::span<Engine::IGraphic* const> graphics);
  static Progress Show(const Progress& progress, Engine::IGraphic& graphic);
  // Fades the enabled graphics out; at the end those still enabled are disabled with alpha 0.
  static Progress Hide(const Progress& progress, std::span<Engine::IGraphic* const> graphics);
  static Progress Hide(const Progress& progress, Engine::IGraphic& graphic);

  // Restarts the random offsets of To from `seed`, for reproducible runs.
  static void SeedRandom(std::uint32_t seed);
};
