/*
 * Writes the flag only when ReadFlagValue yields a value; the script continues either way.
 */
#include "commands/lflg.h"

#include "commands/flag_value.h"

namespace ADV::Commands {

void Lflg::Call(const ScriptCommand& command, Next next, int) {
  if (const auto value = ReadFlagValue(command)) Manager().globals.lflg.Set(command.number, *value);
  next();
}

}  // namespace ADV::Commands
