/*
 * Passes opacity to the image and rotation to the rectangle, keeping its own copy of the rotation.
 */
#include "tween/transition_controller.h"

TransitionController::TransitionController(Engine::IStageTransform& rectangle, Engine::IGraphic& image)
    : rectangle_(rectangle), image_(image) {}

TransitionController::~TransitionController() {
  // Done in the body, while the members that the effect's end state is written through still
  // exist.
  LastEvent.Dispose();
  LastEvent = {};
}

float TransitionController::Alpha() const { return image_.Color().a; }

void TransitionController::Alpha(float value) { image_.Color(image_.Color().WithAlpha(value)); }

void TransitionController::Rotate(Engine::Vector3 value) {
  rotate_ = value;
  rectangle_.LocalEulerAngles(value);
}
