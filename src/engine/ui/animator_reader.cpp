/*
 * Builds an AnimatorController from JSON in one pass and gives up at the first problem. Read goes
 * through parameters, clips, states, transitions and the default state in that order, because
 * later sections refer to earlier ones by name and store the index they find. Each reading step
 * returns false after Fail has put a message into the caller's string, and that false travels up
 * to Read, which drops the half-built controller. Check guards each object before its members are
 * converted, so the conversions after it can rely on the kinds.
 */
#include "engine/ui/animator_reader.h"

#include <algorithm>

namespace Engine::UI {

namespace {

using K = ValueKind;

// ReadCurve uses this table twice: as the list of names its check accepts and as the lookup from
// name to property. Keeping both in one place means that a name that passes the check is also
// found by the lookup.
const std::vector<std::pair<std::string_view, AnimatedProperty>> kProperties{
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"rotation", AnimatedProperty::Rotation},    {"size.x", AnimatedProperty::SizeX},
    {"size.y", AnimatedProperty::SizeY},         {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},       {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::ColorA},       {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active}};

// The views point at the string literals in kProperties, so they stay valid after the function
// returns.
std::vector<std::string_view> PropertyNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, property] : kProperties) names.push_back(name);
  return names;
}

// Accepts an array of exactly two numbers: [0.5, 1] passes, while [0.5] and [0.5, "1"] do not. The
// size is tested first so that key[0] and key[1] exist when their kinds are looked at.
bool IsKey(const Json& key) {
  return key.is_array() && key.size() == 2 && LayoutValues::Is(key[0], {"", K::Number}) &&
         LayoutValues::Is(key[1], {"", K::Number});
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorReader::Read(const Json& entry, std::string& problem) {
  AnimatorReader reader(problem);
  auto controller = std::make_shared<AnimatorController>();
  const std::vector<FieldRule> fields{{"parameters", K::Array}, {"clips", K::Object}, {"states", K::Array},
                                      {"transitions", K::Array}, {"defaultState", K::String}};
  // All five sections are optional, but one that is present must have the right kind. The empty
  // location leaves messages about the top level without a prefix.
  if (!reader.Check(entry, "", fields)) return nullptr;
  if (const auto it = entry.find("parameters"); it != entry.end() && !reader.ReadParameters(*it, *controller)) return nullptr;
  // Clips have to be in the controller before the states are read, since ReadStates looks them up
  // there. Their names are object keys, so unlike parameters and states they need no test for
  // duplicates.
  if (const auto it = entry.find("clips"); it != entry.end()) {
    for (const auto& [name, clipEntry] : it->items()) {
      AnimationClip clip;
      if (!reader.ReadClip(name, clipEntry, clip)) return nullptr;
      controller->clips.push_back(std::move(clip));
    }
  }
  if (const auto it = entry.find("states"); it != entry.end() && !reader.ReadStates(*it, *controller)) return nullptr;
  // Conditions need the parameters and both ends need the states, so transitions come after the
  // two. The loop runs by index to put the position into the message, as in "transitions[3]".
  if (const auto it = entry.find("transitions"); it != entry.end()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      if (!reader.ReadTransition((*it)[i], "transitions[" + std::to_string(i) + "]", *controller)) return nullptr;
    }
  }
  // Without this key the controller keeps the default state it was constructed with. A negative
  // index from FindState means that no state has the name.
  if (const auto it = entry.find("defaultState"); it != entry.end()) {
    controller->defaultState = controller->FindState(it->get<std::string>());
    if (controller->defaultState < 0) {
      reader.Fail("defaultState", "names no state");
      return nullptr;
    }
  }
  return controller;
}

// Returns false in every case, so a caller can report and leave with a single "return Fail(...)".
// With "states[2]" as the place and "needs a name" as the text, the message reads "states[2]:
// needs a name". An empty place drops the colon as well.
bool AnimatorReader::Fail(std::string where, const std::string& what) {
  problem_ = (where.empty() ? std::string() : where + ": ") + what;
  return false;
}

bool AnimatorReader::Check(const Json& value, const std::string& where, const std::vector<FieldRule>& fields) {
  if (!value.is_object()) return Fail(where, "is not an object");
  // Only the front entry of a list is reported, and a wrong value goes before an unknown key: an
  // object with both slips shows the unknown key only once the value is corrected.
  const FieldProblems problems = LayoutValues::Check(value, fields);
  // Inside an animator every slip counts: a misspelt key would silently change the timing.
  if (!problems.wrong.empty()) return Fail(where, problems.wrong.front());
  if (!problems.unknown.empty()) return Fail(where, "unknown property \"" + problems.unknown.front() + "\"");
  return true;
}

// A parameter's position in the controller is what conditions store later, so the list must keep
// its order once transitions have been read.
bool AnimatorReader::ReadParameters(const Json& list, AnimatorController& controller) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "parameters[" + std::to_string(i) + "]";
    const Json& entry = list[i];
    if (!Check(entry, where, {{"name", K::String}, {"type", K::Choice, {"bool", "trigger"}}, {"default", K::Bool}})) {
      return false;
    }
    if (!entry.contains("name") || !entry.contains("type")) return Fail(where, "needs a \"name\" and a \"type\"");
    AnimatorParameter parameter;
    parameter.name = entry["name"].get<std::string>();
    // Check has let through only "bool" and "trigger", so whatever is not a trigger is a bool.
    parameter.type = entry["type"] == "trigger" ? AnimatorParameter::Type::Trigger : AnimatorParameter::Type::Bool;
    parameter.defaultValue = entry.value("default", false);
    // The search runs before the new entry is added, so it can only meet earlier ones. Names must
    // be unique because conditions refer to parameters by name.
    if (controller.FindParameter(parameter.name) >= 0) return Fail(where, "\"" + parameter.name + "\" is there twice");
    controller.parameters.push_back(std::move(parameter));
  }
  return true;
}

// Fills the clip passed in. After a false result it may be partly filled, and Read returns without
// adding it.
bool AnimatorReader::ReadClip(const std::string& name, const Json& entry, AnimationClip& clip) {
  const std::string where = "clips." + name;
  if (!Check(entry, where, {{"length", K::Number}, {"loop", K::Bool}, {"curves", K::Array}, {"events", K::Array}})) {
    return false;
  }
  clip.name = name;
  clip.loop = entry.value("loop", false);
  // Collects the latest time in the clip, to serve as its length if none is given. With curves
  // ending at 0.5 and 1.2 and a last event at 1.5 it becomes 1.5; a clip with neither stays at 0.
  float end = 0;
  if (const auto curves = entry.find("curves"); curves != entry.end()) {
    for (std::size_t i = 0; i < curves->size(); ++i) {
      AnimationCurve curve;
      if (!ReadCurve((*curves)[i], where + ".curves[" + std::to_string(i) + "]", curve)) return false;
      // The last key is the latest one only because ReadCurve has sorted them. A curve may have an
      // empty key list, for which back() would be undefined.
      if (!curve.keys.empty()) end = std::max(end, curve.keys.back().time);
      clip.curves.push_back(std::move(curve));
    }
  }
  if (const auto events = entry.find("events"); events != entry.end() && !ReadEvents(*events, where, clip)) return false;
  if (!clip.events.empty()) end = std::max(end, clip.events.back().time);
  // A written length wins over the collected one, even when it is shorter than the last key. A
  // negative length becomes 0.
  clip.length = entry.contains("length") ? std::max(0.0f, entry["length"].get<float>()) : end;
  return true;
}

bool AnimatorReader::ReadCurve(const Json& entry, const std::string& where, AnimationCurve& curve) {
  static const std::vector<std::string_view> kNames = PropertyNames();
  if (!Check(entry, where, {{"path", K::String}, {"property", K::Choice, kNames},
                           {"interpolation", K::Choice, {"linear", "step", "smooth"}}, {"keys", K::Array}})) {
    return false;
  }
  if (!entry.contains("property") || !entry.contains("keys")) return Fail(where, "needs a \"property\" and \"keys\"");
  curve.path = entry.value("path", std::string());
  const std::string property = entry["property"].get<std::string>();
  // The result of the search is used without comparing it to end(), which relies on Check having
  // limited "property" to names from this same table.
  curve.property = std::find_if(kProperties.begin(), kProperties.end(), [&](const auto& p) { return p.first == property; })->second;
  const std::string interpolation = entry.value("interpolation", std::string("linear"));
  curve.interpolation = interpolation == "step"     ? AnimationCurve::Interpolation::Step
                        : interpolation == "smooth" ? AnimationCurve::Interpolation::Smooth
                                                    : AnimationCurve::Interpolation::Linear;
  // Whether a node is active has no in-between values, so this replaces whatever interpolation the
  // curve asked for.
  if (curve.property == AnimatedProperty::Active) curve.interpolation = AnimationCurve::Interpolation::Step;
  for (const Json& key : entry["keys"]) {
    // One malformed key rejects the curve and, through the callers, the whole animator.
    if (!IsKey(key)) return Fail(where + ".keys", "each key is [time, value]");
    curve.keys.push_back({key[0].get<float>(), key[1].get<float>()});
  }
  // Keys may be written in any order. The stable sort keeps keys of equal time as written, so [1,
  // 0] followed by [1, 5] stays that way round. ReadClip depends on this order when it takes the
  // last key's time.
  std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return true;
}

bool AnimatorReader::ReadEvents(const Json& list, const std::string& where, AnimationClip& clip) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + ".events[" + std::to_string(i) + "]";
    if (!Check(list[i], at, {{"time", K::Number}, {"function", K::String}})) return false;
    if (!list[i].contains("function")) return Fail(at, "needs a \"function\"");
    // An event without a time is placed at 0.
    clip.events.push_back({list[i].value("time", 0.0f), list[i]["function"].get<std::string>()});
  }
  // Sorted for ReadClip, which reads the clip's end from the last event. Events at the same time
  // keep their written order.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return true;
}

// Needs the clips to be in the controller already. A state without a "clip" key is allowed and
// keeps the clip index that AnimatorState starts with, while a name that matches no clip is an
// error.
bool AnimatorReader::ReadStates(const Json& list, AnimatorController& controller) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "states[" + std::to_string(i) + "]";
    const Json& entry = list[i];
    if (!Check(entry, where, {{"name", K::String}, {"clip", K::String}, {"speed", K::Number}})) return false;
    if (!entry.contains("name")) return Fail(where, "needs a \"name\"");
    AnimatorState state;
    state.name = entry["name"].get<std::string>();
    state.speed = entry.value("speed", 1.0f);
    if (const auto clip = entry.find("clip"); clip != entry.end()) {
      state.clip = controller.FindClip(clip->get<std::string>());
      if (state.clip < 0) return Fail(where, "clip \"" + clip->get<std::string>() + "\" is not among the clips");
    }
    // Transitions and the default state find states by name, so a second state of the same name is
    // refused.
    if (controller.FindState(state.name) >= 0) return Fail(where, "\"" + state.name + "\" is there twice");
    controller.states.push_back(std::move(state));
  }
  return true;
}

bool AnimatorReader::ReadTransition(const Json& entry, const std::string& where, AnimatorController& controller) {
  if (!Check(entry, where, {{"from", K::String}, {"to", K::String}, {"conditions", K::Array},
                           {"exitTime", K::Number}, {"duration", K::Number}})) {
    return false;
  }
  if (!entry.contains("from") || !entry.contains("to")) return Fail(where, "needs \"from\" and \"to\"");
  AnimatorTransition transition;
  const std::string from = entry["from"].get<std::string>();
  // "any" is a reserved word here: it gives kAnyState even if a state has that name. In "to" it
  // has no special meaning and is looked up like other names.
  transition.from = from == "any" ? AnimatorTransition::kAnyState : controller.FindState(from);
  transition.to = controller.FindState(entry["to"].get<std::string>());
  // A negative "from" index counts as a failed search only if the word was not "any", so kAnyState
  // passes whatever its sign.
  if ((from != "any" && transition.from < 0) || transition.to < 0) return Fail(where, "names a state that is not there");
  // Without the key, the transition keeps the exitTime it was constructed with, so leaving it out
  // need not mean the same as writing 0.
  if (const auto exit = entry.find("exitTime"); exit != entry.end()) transition.exitTime = exit->get<float>();
  // A missing duration means 0, and a negative one is raised to 0.
  transition.duration = std::max(0.0f, entry.value("duration", 0.0f));
  if (const auto conditions = entry.find("conditions"); conditions != entry.end()) {
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      TransitionCondition condition;
      if (!ReadCondition((*conditions)[i], where + ".conditions[" + std::to_string(i) + "]", controller, condition)) {
        return false;
      }
      transition.conditions.push_back(condition);
    }
  }
  // Added only after the conditions have been read, so a transition with a bad condition never
  // reaches the list.
  controller.transitions.push_back(std::move(transition));
  return true;
}

// "Open" (a trigger, or a bool that must be true), "!Running" (a bool that must be false), or
// {"parameter": "Running", "value": false}.
bool AnimatorReader::ReadCondition(const Json& entry, const std::string& where, const AnimatorController& controller,
                                   TransitionCondition& condition) {
  std::string name;
  if (entry.is_string()) {
    name = entry.get<std::string>();
    // "!Running" gives expected = false and the name "Running"; "Running" alone gives true. Only
    // one leading mark is removed, so "!!Running" would search for a parameter called "!Running".
    condition.expected = !name.starts_with('!');
    if (!condition.expected) name.erase(0, 1);
  } else {
    if (!Check(entry, where, {{"parameter", K::String}, {"value", K::Bool}})) return false;
    if (!entry.contains("parameter")) return Fail(where, "needs a \"parameter\"");
    name = entry["parameter"].get<std::string>();
    condition.expected = entry.value("value", true);
  }
  // The condition stores an index into controller.parameters instead of the name, which is why the
  // parameter has to be declared already.
  condition.parameter = controller.FindParameter(name);
  if (condition.parameter < 0) return Fail(where, "parameter \"" + name + "\" is not declared");
  const auto& parameter = controller.parameters[static_cast<std::size_t>(condition.parameter)];
  // Both spellings arrive here, so "!Open" and an object with "value": false are refused alike
  // when Open is a trigger.
  if (parameter.type == AnimatorParameter::Type::Trigger && !condition.expected) {
    return Fail(where, "trigger \"" + name + "\" can only be waited for, not negated");
  }
  return true;
}

}  // namespace Engine::UI
