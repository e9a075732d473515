/*
 * Stores a boolean or the result of a formula in a local work value. When neither can be read, it
 * logs a warning, keeps the old value and continues.
 */
#include "commands/lwrk.h"

#include "commands/flag_value.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace ADV::Commands {

void Lwrk::Call(const ScriptCommand& command, Next next, int) {
  const std::optional<std::string> text = command.Get("VALUE");
  const std::optional<bool> boolean = text ? Engine::NumberText::ParseBool(*text) : std::nullopt;
  if (boolean) {
    // Booleans are handled first and stored as 1 or 0; anything else is calculated from the raw
    // line after its first `=`, not from VALUE.
    Manager().globals.lwrk.Set(command.number, *boolean ? 1 : 0);
  } else if (const auto result = Manager().Parser().CalcFromString(FormulaOf(command.line))) {
    Manager().globals.lwrk.Set(command.number, TruncateToInt(*result));
  } else {
    Engine::Log::At(Engine::Log::Level::Warning, Manager().Where(command.lineNumber), "the formula of `" +
                         std::string(command.line) + "` has no value; left unchanged");
  }
  next();
}

}  // namespace ADV::Commands
