/*
 * Turns the right-hand side of an assignment into the int to store. Booleans are tried before
 * integers, and an empty result tells the caller to store nothing.
 */
#include "commands/flag_value.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace ADV::Commands {

std::string_view FormulaOf(std::string_view line) {
  const std::size_t equal = line.find('=');
  return equal == std::string_view::npos ? std::string_view() : line.substr(equal + 1);
}

int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  // As a float, 2147483647 rounds up to 2147483648, so a value that gets past both limits fits an
  // int. The cast then drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::optional<int> ReadFlagValue(const ADV::Common::ScriptCommand& command,
                                 std::optional<bool>* truth) {
  const std::optional<std::string> value = command.Get("VALUE");
  const std::optional<bool> boolean =
      value ? Engine::NumberText::ParseBool(*value) : std::nullopt;
  // Set even when the value is unusable; empty means it was not a boolean.
  if (truth) *truth = boolean;
  if (boolean) return *boolean ? 1 : 0;
  if (value) {
    if (const auto number = Engine::NumberText::ParseInt32(*value)) return *number;
  }
  Engine::Log::Here(Engine::Log::Level::Warning, "`" +
                       std::string(command.line) + "` has no value to store; left unchanged");
  return std::nullopt;
}

}  // namespace ADV::Commands
