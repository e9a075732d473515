// How the character-sprite commands find their slot: the stage's sprite pool (none in a run
// without a stage) and the record's number, which must name a slot of the set. A bad number is
// logged with the line and the command only continues.
#pragma once

#include <optional>
#include <string_view>

#include "script/script_command.h"
#include "stage/bustshot_controller.h"
#include "stage/bustshot_manager.h"

namespace ADV::Manager {
class ADVManager;
}

namespace ADV::Commands::SpriteSlots {

enum class Set { Bustshots, Sprites };

ADV::Stage::BustshotManager* Pool(ADV::Manager::ADVManager& manager);
// Null (logged) when the record's number is not an integer or lies outside the set.
ADV::Stage::BustshotController* Find(ADV::Stage::BustshotManager& pool, const ADV::Common::ScriptCommand& command,
                                     Set set);
// A time in seconds that tweens and timers can take: none for a negative or broken one (logged).
float SafeSeconds(float seconds, const ADV::Common::ScriptCommand& command);
// A decimal integer parameter that must be given; none (logged with the line) otherwise.
std::optional<int> RequiredInt(const ADV::Common::ScriptCommand& command, std::string_view key);
// A - b without overflow.
int Difference(int a, int b);

}  // namespace ADV::Commands::SpriteSlots
