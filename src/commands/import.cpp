#include "commands/import.h"

namespace ADV::Commands::Extra {

// What the import reports is located at the script's line.
void Import::Call(const ScriptCommand& command, Next next, int) {
  const std::optional<std::string> alias = command.Get("AS");
  Manager().Services().resources->ImportBundle(
      command.subAction, alias ? std::optional<std::string_view>(*alias) : std::nullopt,
      Manager().Where(command.lineNumber).Text());
  next();
}

}  // namespace ADV::Commands::Extra
