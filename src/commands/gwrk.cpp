/*
 * Changes the global work value in memory only; if no value can be read, the old one stays.
 */
#include "commands/gwrk.h"

#include "commands/flag_value.h"

namespace ADV::Commands {

void Gwrk::Call(const ScriptCommand& command, Next next, int) {
  if (const auto value = ReadFlagValue(command)) {
    Manager().Services().saveStore->GlobalData().gwrk.Set(command.number, *value);
  }
  next();
}

}  // namespace ADV::Commands
