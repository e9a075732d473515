// A stage object as the tests need one: a plain rectangle and image wrapped by a
// TransitionController, plus a target that counts how often a tween writes to it.
#pragma once

#include <memory>

#include "engine/core/graphic.h"
#include "engine/core/stage_transform.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"

namespace ADV::Stage::Testing {

struct StageObject {
  Engine::StageTransform rect;
  Engine::Graphic image;
  TransitionController controller{rect, image};
};

// Counts the alpha writes: ApplyTo writes the alpha exactly once per application.
class CountingTarget final : public Transition::ITransitionController {
 public:
  float Alpha() const override { return alpha_; }
  void Alpha(float value) override {
    alpha_ = value;
    ++writes;
  }
  Engine::IStageTransform& transform() override { return rect; }
  Engine::Vector3 Rotate() const override { return rotate_; }
  void Rotate(Engine::Vector3 value) override { rotate_ = value; }
  Engine::LivenessToken AliveToken() const override { return liveness_.Token(); }

  Engine::StageTransform rect;
  int writes = 0;

 private:
  float alpha_ = 1.0f;
  Engine::Vector3 rotate_{};
  Engine::Liveness liveness_;
};

inline Transition::Control Change(float x, float y, int z = 0, float rotation = 0.0f, float alpha = 1.0f) {
  Transition::Control to;
  to.position = {x, y, 0.0f};
  to.z = z;
  to.rotation = rotation;
  to.alpha = alpha;
  return to;
}

}  // namespace ADV::Stage::Testing
