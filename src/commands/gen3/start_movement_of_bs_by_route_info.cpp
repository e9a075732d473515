/*
 * Takes the route segments and their durations collected in the pool and starts them as one
 * movement of a bustshot. The script continues whether or not the bustshot was found.
 */
#include "commands/gen3/start_movement_of_bs_by_route_info.h"

#include <cmath>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void StartMovementOfBSByRouteInfo::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

void StartMovementOfBSByRouteInfo::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next,
                                       int) {
  // Taken before the bustshot is looked up, so a command that finds none still uses up the
  // segments and they do not carry over into a later run.
  std::vector<Transition::Control> routes = std::move(pool.routesCache);
  std::vector<float> durations = std::move(pool.controlDurationsCache);
  pool.routesCache.clear();
  pool.controlDurationsCache.clear();
  if (ADV::Stage::BustshotController* target = SpriteSlots::Find(pool, command, Set::Bustshots)) {
    if (routes.empty()) Engine::Log::Here(Engine::Log::Level::Warning, "a route run without registered segments: `" + std::string(command.line) + "`");
    // The size comes from the bustshot that runs the route, so it can only be filled in once that
    // is known.
    for (Transition::Control& route : routes) route.size = target->transform().Size();
    target->StartMovement(std::move(routes), std::move(durations), {});
  }
  next();
}

}  // namespace ADV::Commands::Gen3
