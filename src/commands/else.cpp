/*
 * Moves the parser to `endif` before `next` lets the script continue.
 */
#include "commands/else.h"

namespace ADV::Commands {

void Else::Call(const ScriptCommand&, Next next, int) {
  Manager().Parser().JumpToLabel("endif", false);
  next();
}

}  // namespace ADV::Commands
