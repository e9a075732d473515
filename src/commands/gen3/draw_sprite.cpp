/*
 * Finds the sprite a command names, works out its placement, opacity and timing, and hands these
 * to the sprite's controller. A still picture and a frame animation share the same start values
 * but differ in how the pictures are set and where the duration comes from. The script continues
 * at once, without waiting for the change, and also when there is no pool or no sprite.
 */
#include "commands/gen3/draw_sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "stage/bm_json.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void DrawSprite::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

namespace {

using Controller = ADV::Stage::BustshotController;

// The file name of a timing description: the animation's name without ".bm", then without ".json".
std::string DescriptionName(std::string name) {
  // The order matters: `walk.json.bm` loses both endings and gives `walk`, while `walk.bm.json`
  // loses only the last one.
  for (std::string_view suffix : {".bm", ".json"}) {
    if (name.ends_with(suffix)) name.erase(name.size() - suffix.size());
  }
  return name;
}

// Seconds per picture from the timing description; the default frame time when it is missing or
// unusable (logged).
float FrameSeconds(const ADV::Stage::BustshotManager& pool, const ScriptCommand& command, const std::string& file) {
  constexpr float kDefault = 0.06666667f;
  const std::optional<std::string> text = pool.Resources().LoadText(DescriptionName(file));
  const std::optional<ADV::Stage::BMJson> description =
      text ? ADV::Stage::BMJson::CreateFromJSON(*text) : std::nullopt;
  const std::optional<float> seconds = description ? description->SecondsPerFrame() : std::nullopt;
  if (!seconds) {
    Engine::Log::Here(Engine::Log::Level::Warning, "no usable timing description for " + file + ", " +
                      std::to_string(kDefault) + " s per picture: `" + std::string(command.line) + "`");
    return kDefault;
  }
  return *seconds;
}

// A hidden sprite has all three coordinates marked as set, with 0 for those not given; a visible
// one has only the given ones marked. The default rotation is likewise the last one only while the
// sprite is visible.
Controller::Placement StartValues(const Controller& target, const ScriptCommand& command) {
  const bool visible = target.IsVisible();
  Controller::Placement at;
  at.ix = command.GetX(0);
  at.iy = command.GetY(0);
  at.iz = command.GetZ(0);
  at.isSetX = command.IsSet("X") || !visible;
  at.isSetY = command.IsSet("Y") || !visible;
  at.isSetZ = command.IsSet("Z") || !visible;
  at.isSetPivotX = command.IsSet("OX");
  at.isSetPivotY = command.IsSet("OY");
  at.ox = command.GetOX(0);
  at.oy = command.GetOY(0);
  at.rotation = command.GetRotation(visible ? target.lastRotation.z : 0.0f);
  if (!std::isfinite(at.rotation)) at.rotation = 0.0f;
  return at;
}

}  // namespace

void DrawSprite::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int) {
  Controller* target = SpriteSlots::Find(pool, command, Set::Sprites);
  if (target == nullptr) {
    next();
    return;
  }
  const Controller::Placement at = StartValues(*target, command);
  const float alpha = std::clamp(command.GetAlpha(), 0.0f, 1.0f);
  // Has to come before Show, so that a hidden sprite starts out transparent instead of at the
  // opacity it last had.
  if (!target->IsVisible()) target->Alpha(0.0f);
  const std::string file = command.Get("FILE", "");
  const int type = command.Get<int>("TYPE", 0);
  float duration = SpriteSlots::SafeSeconds(command.GetTime(500.0f), command);
  const int order = command.GetOrder(target->order);
  if (type == 0) {
    target->SetLayers(Controller::Names{file}, duration, 0, 1);
    target->Show(std::nullopt, at, duration, false, {}, order, alpha);
  } else {
    // Types 3 and 4 keep TIME as the seconds per picture; the others replace it with the value
    // from the timing description. Whichever it is also goes to Show as its duration.
    if (type == 1 || type == 2 || type < 0 || type > 4) duration = FrameSeconds(pool, command, file);
    target->SetAnimation(file, duration);
    target->Show(std::nullopt, at, duration, false, {}, order, alpha);
    target->StartAnimation(type != 2);
  }
  next();
}

}  // namespace ADV::Commands::Gen3
