/*
 * Moves the parser to the label and then continues the script, also after a failed search, which
 * is logged with the script position.
 */
#include "commands/jump.h"

namespace ADV::Commands {

void Jump::Call(const ScriptCommand& command, Next next, int) {
  const std::string label = command.Get("LABEL").value_or("");
  if (!Manager().Parser().JumpToLabel(label, false)) {
    Engine::Log::At(Engine::Log::Level::Error, Manager().Where(command.lineNumber),
                    "`jump " + label + "`: no label `" + label + ":` below this line; the script ends here");
  }
  next();
}

}  // namespace ADV::Commands
