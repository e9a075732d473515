/*
 * Steps a state machine over keyframed clips and writes the sampled values to nodes. Update
 * advances the playing state, firing its events, then either carries a running blend forward or
 * looks for a transition to begin, and last samples and writes the pose. current_ is the state
 * playing; next_ counts only while transition_ is not negative. Handlers run in the middle of this
 * and may jump elsewhere or destroy the animator, so Update and FireEvents compare generation_ and
 * a liveness token after event handlers have run.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"

namespace Engine::UI {

void Animator::Controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (controller_) {
    for (const AnimatorParameter& parameter : controller_->parameters) {
      // A trigger starts unset whatever its default says; only bools take theirs.
      values_.push_back(parameter.type == AnimatorParameter::Type::Bool && parameter.defaultValue);
    }
  }
  current_ = {};
  next_ = {};
  transition_ = -1;
  bindings_.clear();
  // Tells an Update or FireEvents already under way that its state and clip are gone.
  ++generation_;
}

int Animator::Parameter(std::string_view name, AnimatorParameter::Type type) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index < 0 || controller_->parameters[static_cast<std::size_t>(index)].type != type) {
    const char* kind = type == AnimatorParameter::Type::Bool ? "bool" : "trigger";
    Log::Warning("animator on '" + GetNode().Path() + "' has no " + kind + " '" + std::string(name) + "'");
    return -1;
  }
  return index;
}

void Animator::SetTrigger(std::string_view name) {
  if (const int index = Parameter(name, AnimatorParameter::Type::Trigger); index >= 0) values_[index] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int index = Parameter(name, AnimatorParameter::Type::Trigger); index >= 0) values_[index] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int index = Parameter(name, AnimatorParameter::Type::Bool); index >= 0) values_[index] = value;
}

// Unlike the setters, this neither logs an unknown name nor checks the type, so a trigger's name
// tells whether it is set.
bool Animator::GetBool(std::string_view name) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  return index >= 0 && values_[static_cast<std::size_t>(index)];
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0) {
    Log::Warning("animator on '" + GetNode().Path() + "' has no state '" + std::string(state) + "'");
    return false;
  }
  const AnimationClip* clip = ClipOf(index);
  // 0.5 in a clip of 2 seconds starts at 1 second; a state without a clip starts at 0.
  Start(index, clip != nullptr ? normalizedTime * clip->length : 0);
  return true;
}

// The view points into the controller's state, so it is good only as long as that controller
// lives.
std::string_view Animator::CurrentStateName() const {
  const int state = transition_ >= 0 ? next_.state : current_.state;
  if (!controller_ || state < 0) return {};
  return controller_->states[static_cast<std::size_t>(state)].name;
}

float Animator::NormalizedTime() const { return Normalized(transition_ >= 0 ? next_ : current_); }

float Animator::Normalized(const Playing& playing) const {
  const AnimationClip* clip = ClipOf(playing.state);
  // With no clip length to divide by, the first step counts as the whole clip: 0 before it, 1
  // after. An exit time of up to 1 is then met at once.
  if (clip == nullptr || clip->length <= 0) return playing.started ? 1.0f : 0.0f;
  return playing.time / clip->length;
}

void Animator::OnEvent(std::string function, Handler handler) { eventHandlers_.emplace(std::move(function), std::move(handler)); }
void Animator::OnStateEnter(std::string state, Handler handler) { enterHandlers_.emplace(std::move(state), std::move(handler)); }
void Animator::OnStateExit(std::string state, Handler handler) { exitHandlers_.emplace(std::move(state), std::move(handler)); }

const AnimationClip* Animator::ClipOf(int state) const {
  if (!controller_ || state < 0) return nullptr;
  const int clip = controller_->states[static_cast<std::size_t>(state)].clip;
  return clip >= 0 ? &controller_->clips[static_cast<std::size_t>(clip)] : nullptr;
}

void Animator::Call(const std::multimap<std::string, Handler, std::less<>>& handlers, std::string_view name) {
  // The handlers are copied because one of them may register more or destroy the animator, and the
  // map with it. Those under the same name run in the order they were registered.
  std::vector<Handler> matching;
  for (auto [it, end] = handlers.equal_range(name); it != end; ++it) matching.push_back(it->second);
  const LivenessToken alive = AliveToken();
  for (const Handler& handler : matching) {
    if (!alive.IsAlive()) return;
    if (handler) handler();
  }
}

// Jumps to a state, dropping any blend. The new state is in place before the handlers run, so they
// see it as current. A state that was being blended into had its enter handlers called when the
// blend began, so it gets its exit call here too, unless it is the very state being started.
void Animator::Start(int state, float time) {
  const int old = current_.state;
  const int blendingInto = transition_ >= 0 ? next_.state : -1;
  current_ = Playing{state, time, false};
  transition_ = -1;
  ++generation_;
  const auto& states = controller_->states;
  if (old >= 0) Call(exitHandlers_, states[static_cast<std::size_t>(old)].name);
  if (blendingInto >= 0 && blendingInto != state) Call(exitHandlers_, states[static_cast<std::size_t>(blendingInto)].name);
  Call(enterHandlers_, states[static_cast<std::size_t>(state)].name);
}

void Animator::Update(double deltaTime) {
  if (!controller_ || controller_->states.empty()) return;
  if (current_.state < 0) {
    // A default index out of range is pulled to the nearest state.
    const int first = std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states.size()) - 1);
    Start(first, 0);
  }
  const LivenessToken alive = AliveToken();
  // Taken after Start, so that entering the default state does not count as a jump.
  const std::uint64_t generation = generation_;
  const float step = static_cast<float>(deltaTime) * speed_;
  Advance(current_, step);
  // A jump from an event handler ends this update: the new state is neither advanced nor written
  // until the next one.
  if (!alive.IsAlive() || generation != generation_) return;
  if (transition_ >= 0) {
    Advance(next_, step);
    if (!alive.IsAlive() || generation != generation_) return;
    // The blend runs on the animator's speed alone, not on either state's own speed. While it
    // lasts no other transition is looked for, so a trigger set meanwhile waits.
    transitionTime_ += step;
    if (transitionTime_ >= controller_->transitions[static_cast<std::size_t>(transition_)].duration) FinishTransition();
  } else {
    CheckTransitions();
  }
  if (alive.IsAlive()) Apply();
}

void Animator::Advance(Playing& playing, float deltaTime) {
  const AnimationClip* clip = ClipOf(playing.state);
  const float speed = controller_->states[static_cast<std::size_t>(playing.state)].speed;
  const float from = playing.time;
  const bool inclusive = !playing.started;
  // The state is brought up to date before its events fire, because a handler may replace it. Its
  // time is never wrapped here; it grows past the clip's length, and LocalTime wraps it when
  // sampling.
  playing.started = true;
  playing.time += deltaTime * speed;
  if (clip != nullptr) FireEvents(*clip, from, playing.time, inclusive);
}

// Fires the events in (from, to], or [from, to] on a state's first step; each pass of a loop
// fires its events again.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusive) {
  // A step backwards fires nothing.
  if (clip.events.empty() || to < from) return true;
  const LivenessToken alive = AliveToken();
  const std::uint64_t generation = generation_;
  const float length = clip.length;
  const bool loops = clip.loop && length > 0;
  const float firstPass = loops ? std::floor(from / length) : 0;
  const float lastPass = loops ? std::floor(to / length) : 0;
  // One round for each pass of the loop the step touches. With length 1, an event at 0.2 and a
  // step from 0.9 to 1.3, passes 0 and 1 put it at 0.2 and 1.2, and only the second lies in the
  // step.
  for (float pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& event : clip.events) {
      const float at = event.time + pass * (loops ? length : 0);
      const bool after = inclusive ? at >= from : at > from;
      if (!after || at > to || (!loops && event.time > length)) continue;
      Call(eventHandlers_, event.function);
      // The clip belongs to the controller, which the handler may have replaced, so it must not be
      // touched again after a jump.
      if (!alive.IsAlive() || generation != generation_) return false;
    }
  }
  return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  return std::all_of(transition.conditions.begin(), transition.conditions.end(), [this](const TransitionCondition& c) {
    // An index outside the parameters fails the condition, which lets BeginTransition use the
    // indices unchecked. With no conditions at all the transition holds.
    return c.parameter >= 0 && static_cast<std::size_t>(c.parameter) < values_.size() &&
           values_[static_cast<std::size_t>(c.parameter)] == c.expected;
  });
}

// Begins at most one transition per update: within each round the first in the controller's order
// that applies wins.
void Animator::CheckTransitions() {
  const auto& transitions = controller_->transitions;
  // Transitions from any state are looked at first.
  for (const bool fromAny : {true, false}) {
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorTransition& transition = transitions[i];
      const bool applies = fromAny ? transition.from == AnimatorTransition::kAnyState && transition.to != current_.state
                                   : transition.from == current_.state;
      if (!applies || !ConditionsHold(transition)) continue;
      std::optional<float> exitTime = transition.exitTime;
      if (!exitTime && transition.conditions.empty()) exitTime = 1.0f;  // else it would fire at once, forever
      // The normalized time keeps growing in a looping clip, so an exit time of 1.5 is met halfway
      // through the second pass, and stays met after that.
      if (exitTime && Normalized(current_) < *exitTime) continue;
      BeginTransition(static_cast<int>(i));
      return;
    }
  }
}

void Animator::BeginTransition(int index) {
  const AnimatorTransition& transition = controller_->transitions[static_cast<std::size_t>(index)];
  for (const TransitionCondition& condition : transition.conditions) {
    if (controller_->parameters[static_cast<std::size_t>(condition.parameter)].type == AnimatorParameter::Type::Trigger) {
      // Firing uses up the triggers this transition asked for, while bools keep their value. They
      // are cleared before any handler runs, so a handler can set one again for the next
      // transition.
      values_[static_cast<std::size_t>(condition.parameter)] = false;
    }
  }
  // An instant transition never becomes the running one, so Apply can divide by the duration.
  if (transition.duration <= 0) {
    Start(transition.to, 0);
    return;
  }
  transition_ = index;
  transitionTime_ = 0;
  next_ = Playing{transition.to, 0, false};
  // The new state is entered as the blend begins; the old one is left only in FinishTransition.
  Call(enterHandlers_, controller_->states[static_cast<std::size_t>(transition.to)].name);
}

void Animator::FinishTransition() {
  const int old = current_.state;
  // The incoming state keeps the time it gathered during the blend, so its clip goes on without a
  // jump.
  current_ = next_;
  transition_ = -1;
  ++generation_;
  Call(exitHandlers_, controller_->states[static_cast<std::size_t>(old)].name);
}

void Animator::Collect(const Playing& playing, std::vector<Sample>& samples) const {
  const AnimationClip* clip = ClipOf(playing.state);
  if (clip == nullptr) return;
  const float time = clip->LocalTime(playing.time);
  for (const AnimationCurve& curve : clip->curves) samples.push_back({&curve, curve.Evaluate(time)});
}

void Animator::Apply() {
  std::vector<Sample> samples;
  Collect(current_, samples);
  if (transition_ >= 0) {
    const float duration = controller_->transitions[static_cast<std::size_t>(transition_)].duration;
    // 0.1 seconds into a blend of 0.4 gives weight 0.25, which takes a value going from 10 to 20
    // to 12.5.
    const float weight = std::clamp(transitionTime_ / duration, 0.0f, 1.0f);
    std::vector<Sample> incoming;
    Collect(next_, incoming);
    for (const Sample& sample : incoming) {
      const auto same = std::find_if(samples.begin(), samples.end(), [&sample](const Sample& s) {
        return s.curve->path == sample.curve->path && s.curve->property == sample.curve->property;
      });
      if (same == samples.end()) {
        // A property only the incoming clip moves takes its full value at once; one only the
        // outgoing clip moves keeps following that clip until the blend ends.
        samples.push_back(sample);
      } else if (sample.curve->property == AnimatedProperty::Active) {
        // On and off cannot be mixed, so the switch comes halfway through the blend.
        if (weight >= 0.5f) same->value = sample.value;
      } else {
        same->value += (sample.value - same->value) * weight;
      }
    }
  }
  for (const Sample& sample : samples) Write(*sample.curve, sample.value);
}

Node* Animator::Resolve(const std::string& path) {
  auto it = bindings_.find(path);
  // A remembered node is used only while it is alive; otherwise the path is searched again, which
  // finds a node recreated under the same path.
  if (it != bindings_.end() && it->second) return it->second.Get();
  Node* node = GetNode().Find(path);
  if (node == nullptr) {
    // A missing path is searched for on every write, since the node may yet appear, but is logged
    // only once.
    if (reported_.insert(path).second) {
      Log::Warning("animator on '" + GetNode().Path() + "' animates '" + path + "', which does not exist");
    }
    return nullptr;
  }
  bindings_.insert_or_assign(path, CheckedPtr<Node>(node, node->AliveToken()));
  return node;
}

void Animator::Write(const AnimationCurve& curve, float value) {
  Node* node = Resolve(curve.path);
  if (node == nullptr) return;
  RectTransform& rect = node->Transform();
  Graphic* graphic = node->GetComponent<Graphic>();
  // Changes one channel and keeps the other three, so separate curves can move them independently.
  // Without a graphic it does nothing.
  const auto setChannel = [graphic](float Color::*channel, float v) {
    if (graphic == nullptr) return;
    Color color = graphic->Color();
    color.*channel = v;
    graphic->Color(color);
  };
  switch (curve.property) {
    case AnimatedProperty::PositionX: rect.AnchoredPosition({value, rect.AnchoredPosition().y}); break;
    case AnimatedProperty::PositionY: rect.AnchoredPosition({rect.AnchoredPosition().x, value}); break;
    case AnimatedProperty::ScaleX: rect.LocalScale({value, rect.LocalScale().y, rect.LocalScale().z}); break;
    case AnimatedProperty::ScaleY: rect.LocalScale({rect.LocalScale().x, value, rect.LocalScale().z}); break;
    case AnimatedProperty::Rotation: {
      const Vector3 euler = rect.LocalEulerAngles();
      rect.LocalEulerAngles({euler.x, euler.y, value});
      break;
    }
    case AnimatedProperty::SizeX: rect.SizeDelta({value, rect.SizeDelta().y}); break;
    case AnimatedProperty::SizeY: rect.SizeDelta({rect.SizeDelta().x, value}); break;
    case AnimatedProperty::ColorR: setChannel(&Color::r, value); break;
    case AnimatedProperty::ColorG: setChannel(&Color::g, value); break;
    case AnimatedProperty::ColorB: setChannel(&Color::b, value); break;
    case AnimatedProperty::ColorA: setChannel(&Color::a, value); break;
    case AnimatedProperty::Alpha:
      if (auto* group = node->GetComponent<CanvasGroup>()) {
        group->Alpha(value);
      } else {
        setChannel(&Color::a, value);
      }
      break;
    case AnimatedProperty::Active: node->SetActive(value >= 0.5f); break;
  }
}

}  // namespace Engine::UI
