/*
 * Fades a sprite out on the way to a target position. `Call` looks up the pool and `Run` passes
 * the move, the fade and `next` to the sprite's controller; with no pool or no sprite, `next` is
 * called here instead.
 */
#include "commands/gen3/fade_sprite.h"

#include <cmath>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void FadeSprite::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

void FadeSprite::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotController* target = SpriteSlots::Find(pool, command, Set::Sprites);
  if (target == nullptr) {
    next();
    return;
  }
  // A coordinate missing from the command defaults to the sprite's present one.
  const int x = command.GetAbsolute("X", target->PosX());
  const int y = command.GetAbsolute("Y", target->PosY());
  // While skipping, the duration is zero and TIME is not read.
  const float duration = skip < 0 ? SpriteSlots::SafeSeconds(command.GetTime(500.0f), command) : 0.0f;
  target->Erase(x, y, duration, 0.0f, command.async, command.GetOrder(target->order), std::move(next));
}

}  // namespace ADV::Commands::Gen3
