// The wrapper object around the background and around each character sprite: shakes and floats
// move the wrapper, so they never disturb the position of the object inside it. It carries an
// image whose alpha is the wrapper's opacity. It does nothing per frame.
#pragma once

#include "engine/core/i_graphic.h"
#include "engine/core/i_stage_transform.h"
#include "engine/core/liveness.h"
#include "engine/core/vector3.h"
#include "engine/rx/subscription.h"
#include "tween/transition.h"

class TransitionController : public Transition::ITransitionController {
 public:
  // The rectangle and the image of the object this component sits on; they outlive it.
  TransitionController(Engine::IStageTransform& rectangle, Engine::IGraphic& image);
  // Cancels a running LastEvent, which leaves the wrapper in that effect's end state.
  ~TransitionController() override;
  TransitionController(const TransitionController&) = delete;
  TransitionController& operator=(const TransitionController&) = delete;

  Engine::IGraphic& Image() const { return image_; }

  // The image's alpha; its red, green and blue are kept.
  float Alpha() const override;
  void Alpha(float value) override;
  Engine::IStageTransform& transform() override { return rectangle_; }
  // The last value written; writing also sets the object's local Euler angles.
  Engine::Vector3 Rotate() const override { return rotate_; }
  void Rotate(Engine::Vector3 value) override;
  Engine::LivenessToken AliveToken() const override { return liveness_.Token(); }

  // The shake or float running on this wrapper, if any.
  Engine::Rx::Subscription LastEvent;

 private:
  Engine::IStageTransform& rectangle_;
  Engine::IGraphic& image_;
  Engine::Vector3 rotate_{};
  Engine::Liveness liveness_;
};
