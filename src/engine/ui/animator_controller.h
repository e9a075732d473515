// The state machine an animator runs: named bool and trigger parameters, states that each play a
// clip, and transitions between them. A transition fires when all its conditions hold and, if it
// has an exit time, once its state has played that fraction of its clip; it then blends into the
// next state over its duration. One controller can drive many animators (a template's copies).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/animation_clip.h"

namespace Engine::UI {

struct AnimatorParameter {
  enum class Type { Bool, Trigger };
  std::string name;
  Type type = Type::Bool;
  bool defaultValue = false;
};

struct TransitionCondition {
  int parameter = 0;  // index into the parameters
  bool expected = true;  // a trigger must be set; a bool must have this value
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // a state's index, or any state (never into the state it is in)
  int to = 0;
  std::vector<TransitionCondition> conditions;
  // Fraction of the state's clip that must have played; none: fire as soon as the conditions hold.
  std::optional<float> exitTime;
  float duration = 0;  // seconds of blending
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // none: the state only waits
  float speed = 1;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  int FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  int FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
      if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace Engine::UI
