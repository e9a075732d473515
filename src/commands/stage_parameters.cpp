/*
 * Reads times and whole numbers from stage commands and replaces what cannot be used. A missing
 * parameter takes its default silently; a bad one is logged through Complain with the script line.
 * PresentationSeconds puts the skip and rebuild rule in front of Seconds, and the bounded Integer
 * builds on the plain one.
 */
#include "commands/stage_parameters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace ADV::Commands::StageParameters {

namespace {

void Complain(const ADV::Common::ScriptCommand& command, std::string_view key, const std::string& what) {
  Engine::Log::Here(Engine::Log::Level::Warning, "`" + std::string(command.line) + "`: " + std::string(key) + " " + what);
}

}  // namespace

// With a default of 500, no parameter gives 0.5 s, `1500` gives 1.5 s and `700000` is cut from 700
// s to 600 s.
float Seconds(const ADV::Common::ScriptCommand& command, std::string_view key, float defaultMilliseconds) {
  const float fallback = defaultMilliseconds / 1000.0f;
  const std::optional<std::string> text = command.Get(key);
  if (!text) return fallback;
  const std::optional<float> milliseconds = Engine::NumberText::ParseFloat(*text);
  // NaN must be caught here: it would pass both range comparisons below and be returned.
  if (!milliseconds || !std::isfinite(*milliseconds)) {
    Complain(command, key, "is not a time; " + std::to_string(defaultMilliseconds) + " ms is taken");
    return fallback;
  }
  const float seconds = *milliseconds / 1000.0f;
  if (seconds < 0.0f) {
    Complain(command, key, "is negative; no time is taken");
    return 0.0f;
  }
  if (seconds > kMaxSeconds) {
    Complain(command, key, "is longer than the longest wait; it is cut to " + std::to_string(kMaxSeconds) + " s");
    return kMaxSeconds;
  }
  return seconds;
}

float PresentationSeconds(const ADV::Common::ScriptCommand& command, int skip, const ADV::Manager::ADVManager& manager,
                          float defaultMilliseconds) {
  // Only a negative skip after the load point lets TIME count. In the other cases it is not even
  // read, so a bad TIME logs nothing then.
  if (skip >= 0 || !manager.IsLoadEnd()) return 0.0f;
  return Seconds(command, "TIME", defaultMilliseconds);
}

int Integer(const ADV::Common::ScriptCommand& command, std::string_view key, int defaultValue) {
  const std::optional<std::string> text = command.Get(key);
  if (!text) return defaultValue;
  if (const auto whole = Engine::NumberText::ParseInt32(*text)) return *whole;
  const std::optional<float> number = Engine::NumberText::ParseFloat(*text);
  if (number && std::isfinite(*number)) {
    // Clamped as double because float cannot hold 2147483647 exactly, and casting a value beyond
    // int is undefined. `2.7` gives 2, `-2.7` gives -2 and `3000000000` gives 2147483647.
    const double clamped = std::clamp(static_cast<double>(*number), -2147483648.0, 2147483647.0);
    Complain(command, key, "is not a whole number; " + std::to_string(static_cast<int>(clamped)) + " is taken");
    return static_cast<int>(clamped);
  }
  Complain(command, key, "is not a number; " + std::to_string(defaultValue) + " is taken");
  return defaultValue;
}

// The default is bounded too, and low must not exceed high. One parameter can log twice: `9.5`
// within 0 to 5 is first truncated to 9, then bounded to 5.
int Integer(const ADV::Common::ScriptCommand& command, std::string_view key, int defaultValue, int low, int high) {
  const int value = Integer(command, key, defaultValue);
  if (value >= low && value <= high) return value;
  const int bounded = std::clamp(value, low, high);
  Complain(command, key, "is out of range; " + std::to_string(bounded) + " is taken");
  return bounded;
}

}  // namespace ADV::Commands::StageParameters
