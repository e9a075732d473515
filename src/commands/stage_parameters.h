// How the stage commands read their numbers forgivingly: a time that is not a number, negative
// or beyond any sensible wait, a count given with decimals or as a word, all give a usable
// value (logged once per command), never a hang, a NaN or a crash.
#pragma once

#include <string_view>

#include "interpreter/adv_manager.h"
#include "script/script_command.h"

namespace ADV::Commands::StageParameters {

// The longest wait a stage command takes from a script, in seconds.
inline constexpr float kMaxSeconds = 600.0f;

// `key` in milliseconds as seconds: not a number → the default, below 0 → 0, above the
// longest wait → the longest wait.
float Seconds(const ADV::Common::ScriptCommand& command, std::string_view key, float defaultMilliseconds);
// TIME as a presentation time: 0 while skipping or replaying to a load point.
float PresentationSeconds(const ADV::Common::ScriptCommand& command, int skip,
                          const ADV::Manager::ADVManager& manager, float defaultMilliseconds);
// A whole number: as written, a decimal truncated, anything else the default.
int Integer(const ADV::Common::ScriptCommand& command, std::string_view key, int defaultValue);
// The same, bounded to [low, high].
int Integer(const ADV::Common::ScriptCommand& command, std::string_view key, int defaultValue, int low, int high);

}  // namespace ADV::Commands::StageParameters
