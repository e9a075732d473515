// Plays an animator controller on a node: each frame the current state's clip advances, its
// events call the handlers registered under their names, transitions fire on triggers, bools and
// exit times, and the sampled curves are written to the nodes below (blended while a transition
// runs). Handlers may set parameters, play states or close the screen; the animator copes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/liveness.h"
#include "engine/ui/animator_controller.h"
#include "engine/ui/component.h"

namespace Engine::UI {

class Animator final : public Component {
 public:
  using Handler = std::function<void()>;

  explicit Animator(Node& node) : Component(node) {}

  // Starts over in the controller's default state at the next update.
  void Controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* GetController() const { return controller_.get(); }

  // Unknown names are logged and ignored.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Jumps into a state at once, without a transition; false for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0);

  // The state playing, or the one being blended into.
  std::string_view CurrentStateName() const;
  // Time in the current state over its clip's length (beyond 1 once a clip has ended or looped).
  float NormalizedTime() const;
  bool IsInTransition() const { return transition_ >= 0; }
  float Speed() const { return speed_; }
  void Speed(float value) { speed_ = value; }

  void OnEvent(std::string function, Handler handler);
  void OnStateEnter(std::string state, Handler handler);
  void OnStateExit(std::string state, Handler handler);

  void Update(double deltaTime) override;

 private:
  struct Playing {
    int state = -1;
    float time = 0;
    bool started = false;  // events at time 0 fire in the first step
  };
  struct Sample {
    const AnimationCurve* curve;
    float value;
  };

  void Start(int state, float time);
  void Advance(Playing& playing, float deltaTime);
  bool FireEvents(const AnimationClip& clip, float from, float to, bool inclusive);
  void CheckTransitions();
  bool ConditionsHold(const AnimatorTransition& transition) const;
  float Normalized(const Playing& playing) const;
  void BeginTransition(int index);
  void FinishTransition();
  void Apply();
  void Collect(const Playing& playing, std::vector<Sample>& samples) const;
  void Write(const AnimationCurve& curve, float value);
  Node* Resolve(const std::string& path);
  void Call(const std::multimap<std::string, Handler, std::less<>>& handlers, std::string_view name);
  const AnimationClip* ClipOf(int state) const;
  int Parameter(std::string_view name, AnimatorParameter::Type type) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> values_;  // one per parameter: a bool's value, or whether a trigger is set
  Playing current_;
  Playing next_;
  int transition_ = -1;
  float transitionTime_ = 0;
  float speed_ = 1;
  std::uint64_t generation_ = 0;  // counts jumps, so that a handler's Play stops the events in flight
  std::multimap<std::string, Handler, std::less<>> eventHandlers_;
  std::multimap<std::string, Handler, std::less<>> enterHandlers_;
  std::multimap<std::string, Handler, std::less<>> exitHandlers_;
  std::map<std::string, CheckedPtr<Node>, std::less<>> bindings_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace Engine::UI
