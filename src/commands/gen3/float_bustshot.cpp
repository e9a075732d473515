/*
 * Starts a sway on a bustshot and lets the script go on without waiting for it. `Call` looks up
 * the pool; `Run` turns X, Y and Z into a direction and passes it on with the speed, VECTOR and
 * time.
 */
#include "commands/gen3/float_bustshot.h"

#include <cmath>

#include "commands/sprite_slots.h"
#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;
using SpriteSlots::Set;

void FloatBustshot::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Stage::BustshotManager* pool = SpriteSlots::Pool(Manager());
  if (pool == nullptr) {
    next();
    return;
  }
  Run(*pool, command, std::move(next), skip);
}

void FloatBustshot::Run(ADV::Stage::BustshotManager& pool, const ScriptCommand& command, Next next, int) {
  if (ADV::Stage::BustshotController* target = SpriteSlots::Find(pool, command, Set::Bustshots)) {
    Engine::Vector3 vec{static_cast<float>(command.Get<int>("X", 0)), static_cast<float>(command.Get<int>("Y", 0)),
                        static_cast<float>(command.Get<int>("Z", 0))};
    const float length = std::sqrt(vec.x * vec.x + vec.y * vec.y + vec.z * vec.z);
    // Only the direction counts, not its length: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
    // A zero vector has no direction and stays zero, which also avoids dividing by zero.
    if (length > 0.0f && std::isfinite(length)) vec = {vec.x / length, vec.y / length, vec.z / length};
    else vec = {};
    target->Float(command.Get<int>("INIT_SPEED", 0), command.Get<int>("VECTOR", 0), vec,
                  SpriteSlots::SafeSeconds(command.GetTime(500.0f), command));
  }
  next();
}

}  // namespace ADV::Commands::Gen3
