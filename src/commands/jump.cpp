/*
 * Passes LABEL to the parser, or empty text when it is absent, before continuing.
 */
#include "commands/jump.h"

namespace ADV::Commands {

void Jump::Call(const ScriptCommand& command, Next next, int) {
  Manager().Parser().JumpToLabel(command.Get("LABEL").value_or(""), false);
  next();
}

}  // namespace ADV::Commands
