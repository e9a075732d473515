/*
 * Turns one sprite line into one operation on one controller. Call fetches the pool and the list
 * of seen images, Run finds the target and rewrites shorthand, and Dispatch picks the handler for
 * the verb. Showing, erasing and hopping hand `next` to the controller, while quake and change
 * start their effect and call `next` themselves. Skip is static state that Run sets before a
 * handler reads it, so the handlers depend on being reached through Run.
 */
#include "commands/bustshot.h"

#include <algorithm>
#include <charconv>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands {
namespace {

// Internal names for a rewritten hop: ExpandShorthand writes them, Dispatch recognises the first
// as a verb and Hop reads the second as a parameter.
constexpr std::string_view kJump = "**INTERNAL**_jump";
constexpr std::string_view kLength = "**INTERNAL**_length";

// Keeps empty parts: "+b" gives "" and "b", and an empty text gives one empty part. The result
// therefore has at least one element, which Update relies on when it reads the front.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Layer names of a "+"-joined list; an empty first name keeps the body shown.
std::vector<std::string> CompleteNames(std::string_view joined, const ADV::Stage::BustshotController& target) {
  std::vector<std::string> names = Split(joined, '+');
  // With "body" as layer 0, "+smile" becomes "body" and "smile". Without a texture there the first
  // name stays empty.
  if (!names.empty() && names.front().empty() && target.LayerTexture(0)) names.front() = target.LayerName(0);
  return names;
}

// The whole text has to be one finite number: "12a", "" and "inf" give nullopt.
std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void Bustshot::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(manager);
  if (pool == nullptr) {
    next();
    return;
  }
  std::vector<std::string>* seen = nullptr;
  if (manager.Services().saveStore != nullptr) seen = &manager.Services().saveStore->GlobalData().AlreadySawCGList;
  Run(*pool, command, std::move(next), skip, seen);
}

void Bustshot::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& original, Next next, int skip,
                   std::vector<std::string>* seenImages) {
  // Stays set after the command ends, until the next Run. A negative value means no skipping.
  Skip = skip;
  const auto set = original.action == "bustshot" ? SpriteSlots::Set::Bustshots : SpriteSlots::Set::Sprites;
  Controller* target = SpriteSlots::Find(pool, original, set);
  if (target == nullptr) {
    next();
    return;
  }
  if (original.subAction.empty()) {
    Engine::Log::Here(Engine::Log::Level::Warning, "a sprite line needs at least one parameter, skipped: `" + std::string(original.line) + "`");
    next();
    return;
  }
  // The shorthand adds and removes parameters, so it works on a copy and leaves the caller's line
  // as it was.
  ScriptCommand command = original;
  std::string_view subAction = original.subAction;
  if (!ExpandShorthand(*target, command, subAction)) {
    next();
    return;
  }
  Dispatch(*target, command, subAction, std::move(next), seenImages);
}

// Reads the first character, so `subAction` must not be empty; Run checks that first. "<200" sets
// X to "-200" and keeps its token, which Dispatch then passes to Update. "^30" sets the length to
// "-30" and turns the verb into kJump.
bool Bustshot::ExpandShorthand(const Controller& target, ScriptCommand& command, std::string_view& subAction) {
  const char first = subAction.front();
  if (first != '^' && first != '_' && first != '<' && first != '>') return true;
  if (!target.IsVisible()) return false;
  const std::string amount(subAction.substr(1));
  if (first == '<' || first == '>') {
    command.Set("X", first == '<' ? "-" + amount : amount);
    // Without FILE, Update passes no layer names, so the line is a pure move.
    command.Unset("FILE");
  } else {
    command.Set(kLength, first == '^' ? "-" + amount : amount);
    subAction = kJump;
  }
  return true;
}

namespace {
// Accepted without effect: Dispatch just continues, where an unlisted token would reach Update and
// show the sprite.
constexpr std::string_view kInert[] = {"order", "mono", "nega", "recip", "recipL50D50", "recipR50D50", "repeat"};
// Mirrors the verbs Dispatch tests by name. A verb added only there would have its FILE counted as
// a picture by PicturesOf.
constexpr std::string_view kVerbs[] = {"erase", "quake", "quakestop", "change"};
}  // namespace

std::vector<std::string> Bustshot::PicturesOf(const ScriptCommand& command) {
  const std::string_view verb = command.subAction;
  if (verb.empty() || std::string_view("^_<>").find(verb.front()) != std::string_view::npos ||
      std::find(std::begin(kVerbs), std::end(kVerbs), verb) != std::end(kVerbs) ||
      std::find(std::begin(kInert), std::end(kInert), verb) != std::end(kInert)) {
    return {};
  }
  const std::optional<std::string> file = command.Get("FILE");
  if (!file) return {};
  std::vector<std::string> names = Split(*file, '+');
  if (names.size() > 3) names.resize(3);  // as many layers as a sprite has
  // Empty names go after the cut, so an empty first name still takes one of the three places:
  // "+a+b+c" gives "a" and "b".
  std::erase(names, std::string());
  return names;
}

void Bustshot::Dispatch(Controller& target, const ScriptCommand& command, std::string_view subAction, Next next,
                        std::vector<std::string>* seenImages) {
  if (subAction == "erase") {
    Erase(target, command, std::move(next));
  } else if (subAction == "quake") {
    Quake(target, command, std::move(next));
  } else if (subAction == "quakestop") {
    next();
    target.StopQuake();
  } else if (subAction == "change") {
    Change(target, command, std::move(next));
  } else if (subAction == kJump) {
    Hop(target, command, std::move(next));
  } else if (std::find(std::begin(kInert), std::end(kInert), subAction) != std::end(kInert)) {
    next();
  } else {
    Update(target, command, std::move(next), seenImages);
  }
}

float Bustshot::Duration(const ScriptCommand& command, float defaultMilliseconds) {
  // A skip of 0 counts as skipping too.
  if (Skip >= 0) return 0.0f;
  return SpriteSlots::SafeSeconds(command.GetTime(defaultMilliseconds), command);
}

// Works out where the sprite starts and how far it moves from there. A shown sprite starts at its
// present place unless IX, IY or IZ is given; a hidden one starts at its target. For a target x of
// 300, a sprite shown at 100 gets ix 100 and dx 200, a hidden one ix 300 and dx 0.
Bustshot::Controller::Placement Bustshot::StartValues(const Controller& target, const ScriptCommand& command) {
  const bool visible = target.IsVisible();
  Controller::Placement at;
  at.ix = command.GetIX(visible ? target.GetPositionX() : command.GetX(0));
  at.iy = command.GetIY(visible ? target.GetPositionY() : command.GetY(0));
  at.iz = command.GetIZ(visible ? target.SavedDepth() : command.GetZ(0));
  // A hidden sprite's start counts as set even when the line gives none.
  at.isSetX = command.IsSet("IX") || !visible;
  at.isSetY = command.IsSet("IY") || !visible;
  at.isSetZ = command.IsSet("IZ") || !visible;
  at.isSetPivotX = command.IsSet("OX");
  at.isSetPivotY = command.IsSet("OY");
  at.ox = command.GetOX(0);
  at.oy = command.GetOY(0);
  at.dx = SpriteSlots::Difference(command.GetAbsolute("X", at.ix), at.ix);
  at.dy = SpriteSlots::Difference(command.GetAbsolute("Y", at.iy), at.iy);
  at.dz = SpriteSlots::Difference(command.GetAbsolute("Z", at.iz), at.iz);
  at.rotation = command.GetRotation(visible ? target.lastRotation.z : 0.0f);
  if (!std::isfinite(at.rotation)) at.rotation = 0.0f;
  return at;
}

void Bustshot::Update(Controller& target, const ScriptCommand& command, Next next, std::vector<std::string>* seen) {
  // Unset means the line names no picture, which differs from an empty name.
  std::optional<std::vector<std::string>> names;
  if (const auto file = command.Get("FILE")) {
    names = CompleteNames(*file, target);
    // Only the first layer's name is recorded, once, including one that CompleteNames filled in
    // from the shown sprite.
    if (seen != nullptr && !names->front().empty() &&
        std::find(seen->begin(), seen->end(), names->front()) == seen->end()) {
      seen->push_back(names->front());
    }
  }
  const Controller::Placement at = StartValues(target, command);
  const float alpha = std::clamp(command.GetAlpha(), 0.0f, 1.0f);
  const int order = command.GetOrder(target.order);
  // A hidden sprite is made transparent first, so it does not start from the alpha it was left
  // with; Show gets the wanted alpha.
  if (!target.IsVisible()) target.Alpha(0.0f);
  target.Show(names, at, Duration(command, 500.0f), command.async, std::move(next), order, alpha);
}

void Bustshot::Erase(Controller& target, const ScriptCommand& command, Next next) {
  const Controller::Placement at = StartValues(target, command);
  target.Erase(at, Duration(command, 500.0f), command.async, std::move(next), command.GetOrder(target.order));
}

void Bustshot::Quake(Controller& target, const ScriptCommand& command, Next next) {
  const int level = command.Get<int>("LEVEL", 10);
  const int vector = command.Get<int>("VECTOR", 0);
  const float duration = Skip >= 0 ? 0.0f : command.GetTime(0.0f);
  // A negative time is not used as a duration: the quake gets 1.0 and a true flag instead.
  // Skipping sets the time to 0 and so takes the other branch.
  if (duration < 0.0f) {
    target.Quake(level, vector, 1.0f, true, {});
  } else {
    target.Quake(level, vector, SpriteSlots::SafeSeconds(duration, command), false, {});
  }
  // The controller got an empty callback, so the script goes on without waiting for the quake.
  next();
}

void Bustshot::Hop(Controller& target, const ScriptCommand& command, Next next) {
  const std::string text = command.Get(kLength).value_or("");
  int length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // The text must be a whole int to its last character: "-30" passes, "" and "3.5" do not. "^-5"
  // arrives as "--5" and is skipped as well.
  if (error != std::errc() || end != text.data() + text.size()) {
    Engine::Log::Here(Engine::Log::Level::Warning, "a hop needs a whole number of units, skipped: `" + std::string(command.line) + "`");
    next();
    return;
  }
  target.Jump(0, length, Duration(command, 250.0f), command.async, command.GetOrder(target.order), std::move(next));
}

void Bustshot::Change(Controller& target, const ScriptCommand& command, Next next) {
  const std::vector<std::string> words = Split(command.line, ' ');
  // Reads the raw line: command, verb, one or more frames, then the frame time. "sprite change
  // a:100 b:200 t:50" gives frames "a" and "b" with intervals of 0.1 and 0.2 seconds and a frame
  // time of 0.05.
  if (words.size() < 4) {
    Engine::Log::Here(Engine::Log::Level::Warning, "a layer change needs frames and a frame time, skipped: `" + std::string(command.line) + "`");
    next();
    return;
  }
  std::vector<Controller::Names> frames;
  std::vector<float> intervals;
  for (std::size_t i = 2; i + 1 < words.size(); ++i) {
    const std::size_t colon = words[i].find(':');
    frames.push_back(CompleteNames(std::string_view(words[i]).substr(0, colon), target));
    float seconds = 0.0f;
    // A frame without a colon, or with an unreadable number after it, gets an interval of 0.
    if (colon != std::string::npos) seconds = ParseFloat(std::string_view(words[i]).substr(colon + 1)).value_or(0.0f) / 1000.0f;
    intervals.push_back(seconds);
  }
  const std::string& last = words.back();
  const std::size_t colon = last.find(':');
  float frameTime = 0.0f;
  if (colon != std::string::npos) frameTime = ParseFloat(std::string_view(last).substr(colon + 1)).value_or(0.0f) / 1000.0f;
  // Skipping zeroes only the frame time; the intervals keep their values, and the controller is
  // told of the skip by the last argument.
  if (Skip >= 0) frameTime = 0.0f;
  target.ChangeLayersAtIntervals(std::move(frames), SpriteSlots::SafeSeconds(frameTime, command), std::move(intervals),
                                 Skip >= 0);
  next();
}

}  // namespace ADV::Commands
