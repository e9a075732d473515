// Internal to the layout reader: an animator's description (parameters, clips with curves and
// events, states, transitions) turned into a controller. Anything inconsistent — a wrong kind of
// value, a state naming a clip that is not there, a condition on an unknown parameter — makes the
// whole description unusable; the message says where.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/animator_controller.h"
#include "engine/ui/layout_values.h"

namespace Engine::UI {

class AnimatorReader {
 public:
  // Null, with `problem` set, when the description cannot be used.
  static std::shared_ptr<AnimatorController> Read(const Json& entry, std::string& problem);

 private:
  explicit AnimatorReader(std::string& problem) : problem_(problem) {}

  bool Fail(std::string where, const std::string& what);
  bool Check(const Json& value, const std::string& where, const std::vector<FieldRule>& fields);
  bool ReadParameters(const Json& list, AnimatorController& controller);
  bool ReadClip(const std::string& name, const Json& entry, AnimationClip& clip);
  bool ReadCurve(const Json& entry, const std::string& where, AnimationCurve& curve);
  bool ReadEvents(const Json& list, const std::string& where, AnimationClip& clip);
  bool ReadStates(const Json& list, AnimatorController& controller);
  bool ReadTransition(const Json& entry, const std::string& where, AnimatorController& controller);
  bool ReadCondition(const Json& entry, const std::string& where, const AnimatorController& controller,
                     TransitionCondition& condition);

  std::string& problem_;
};

}  // namespace Engine::UI
