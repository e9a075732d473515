/*
 * Resolves the line's script and label and hands them, with the line number, to the manager before
 * continuing.
 */
#include "commands/call_script.h"

#include "script/call_target.h"

namespace ADV::Commands {

void CallScript::Call(const ScriptCommand& command, Next next, int) {
  const ADV::Common::CallTarget target = ADV::Common::CallTarget::Of(command);
  Manager().Call(target.script, target.label, command.lineNumber);
  next();
}

}  // namespace ADV::Commands
