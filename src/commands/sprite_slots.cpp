/*
 * Turns the parameters of sprite commands into a slot, a time or a number that can be used
 * directly. Unusable input is logged with its script line and answered with null, no value or a
 * bounded time, so the caller decides how to continue. Find works on the pool that Pool returns,
 * and that pointer must be checked first because Find takes a reference.
 */
#include "commands/sprite_slots.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Commands::SpriteSlots {
namespace {

constexpr float kLongestSeconds = 3600.0f;

// The whole text must be consumed: `12a`, `+3`, an empty text and a number too large for int all
// fail.
bool IsInteger(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

ADV::Stage::BustshotManager* Pool(ADV::Manager::ADVManager& manager) { return manager.Services().bustshotManager; }

ADV::Stage::BustshotController* Find(ADV::Stage::BustshotManager& pool, const ADV::Common::ScriptCommand& command,
                                     Set set) {
  // A command without NUMBER passes this test and goes on with command.number as the record holds
  // it.
  if (const auto number = command.Get("NUMBER"); number && !IsInteger(*number)) {
    Engine::Log::Here(Engine::Log::Level::Warning, "not a sprite number, line skipped: `" + std::string(command.line) + "`");
    return nullptr;
  }
  ADV::Stage::BustshotController* slot =
      set == Set::Bustshots ? pool.GetBustshot(command.number) : pool.GetSprite(command.number);
  if (slot == nullptr) Engine::Log::Here(Engine::Log::Level::Warning, "no such sprite slot, line skipped: `" + std::string(command.line) + "`");
  return slot;
}

// 7200 becomes 3600, while -1, NaN and either infinity become 0; an infinite time is not shortened
// to an hour.
float SafeSeconds(float seconds, const ADV::Common::ScriptCommand& command) {
  if (std::isfinite(seconds) && seconds >= 0.0f && seconds <= kLongestSeconds) return seconds;
  if (std::isfinite(seconds) && seconds > kLongestSeconds) {
    Engine::Log::Here(Engine::Log::Level::Warning, "time longer than an hour shortened to one: `" + std::string(command.line) + "`");
    return kLongestSeconds;
  }
  Engine::Log::Here(Engine::Log::Level::Warning, "time taken as 0: `" + std::string(command.line) + "`");
  return 0.0f;
}

// A missing parameter and a malformed one end in the same warning. `1.5` is refused, not
// truncated, because parsing stops at the dot.
std::optional<int> RequiredInt(const ADV::Common::ScriptCommand& command, std::string_view key) {
  const std::optional<std::string> text = command.Get(key);
  int value = 0;
  if (text) {
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error == std::errc() && end == text->data() + text->size()) return value;
  }
  Engine::Log::Here(Engine::Log::Level::Warning, std::string(key) + " must be a whole number, line skipped: `" + std::string(command.line) + "`");
  return std::nullopt;
}

// The subtraction is done in long long, as int overflow is undefined: 2147483647 - (-1) gives
// 2147483648, which is returned as 2147483647.
int Difference(int a, int b) {
  const long long difference = static_cast<long long>(a) - static_cast<long long>(b);
  if (difference > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (difference < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(difference);
}

}  // namespace ADV::Commands::SpriteSlots
