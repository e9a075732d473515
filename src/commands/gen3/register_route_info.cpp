/*
 * Turns one command into a route segment and stores it in the pool, where segments pile up in
 * script order until a route run takes them. No bustshot is touched here.
 */
#include "commands/gen3/register_route_info.h"

#include <algorithm>
#include <cmath>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void RegisterRouteInfo::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

void RegisterRouteInfo::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int) {
  Transition::Control route;
  // Y changes sign on the way in: Y:100 is stored as -100.
  route.position = {static_cast<float>(command.Get<int>("X", 0)), -static_cast<float>(command.Get<int>("Y", 0)), 0.0f};
  route.z = command.Get<int>("Z", 0);
  route.rotation = static_cast<float>(command.Get<int>("ROTATION", 0));
  route.alpha = std::clamp(command.GetAlpha(), 0.0f, 1.0f);
  // A placeholder; the route run puts in the size of its target.
  route.size = {1.0f, 1.0f};
  // The two lists run in parallel, segment k with duration k, so they must grow together.
  pool.routesCache.push_back(route);
  pool.controlDurationsCache.push_back(SpriteSlots::SafeSeconds(command.GetTime(500.0f), command));
  next();
}

}  // namespace ADV::Commands::Gen3
