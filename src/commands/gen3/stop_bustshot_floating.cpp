/*
 * Ends the sway of a bustshot. `Call` finds the pool and `Run` the controller in the bustshot set,
 * not the sprite set; if either is missing nothing is stopped, but `next` still runs, so the
 * script never hangs here.
 */
#include "commands/gen3/stop_bustshot_floating.h"

#include <cmath>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void StopBustshotFloating::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

void StopBustshotFloating::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int) {
  if (ADV::Stage::BustshotController* target = SpriteSlots::Find(pool, command, Set::Bustshots)) target->StopFloat();
  next();
}

}  // namespace ADV::Commands::Gen3
