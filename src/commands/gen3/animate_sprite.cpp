/*
 * Gives a sprite an animated picture when the sprite is found and all four required numbers are
 * present; otherwise the sprite stays as it was. The script goes on at once either way, and the
 * skip value plays no part.
 */
#include "commands/gen3/animate_sprite.h"

#include <algorithm>
#include <cmath>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void AnimateSprite::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

void AnimateSprite::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int) {
  ADV::Stage::BustshotController* target = SpriteSlots::Find(pool, command, Set::Sprites);
  const std::optional<int> ox = SpriteSlots::RequiredInt(command, "OX");
  const std::optional<int> oy = SpriteSlots::RequiredInt(command, "OY");
  const std::optional<int> interval = SpriteSlots::RequiredInt(command, "INTERVAL");
  const std::optional<int> pattern = SpriteSlots::RequiredInt(command, "PATTERN");
  if (target != nullptr && ox && oy && interval && pattern) {
    // Without ORDER the sprite keeps its place. With it the pool must be sorted again, because its
    // sequence depends on the value just changed.
    if (command.IsSet("ORDER")) {
      target->order = command.Get<int>("ORDER", 0);
      pool.Sort();
    }
    // Takes effect immediately, with no fade, and is held between 0 and 1.
    target->Alpha(std::clamp(command.GetAlpha(), 0.0f, 1.0f));
    target->SetAnimationSprite(command.Get("FILE", ""), command.GetX(0), command.GetY(0), *ox, *oy, *interval,
                               *pattern);
  }
  next();
}

}  // namespace ADV::Commands::Gen3
