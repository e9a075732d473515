/*
 * Takes script and label from the line, has the manager load them, and only then continues.
 */
#include "commands/call_script.h"

#include "script/call_target.h"

namespace ADV::Commands {

void CallScript::Call(const ScriptCommand& command, Next next, int) {
  const ADV::Common::CallTarget target = ADV::Common::CallTarget::Of(command);
  Manager().Load(target.script, target.label);
  next();
}

}  // namespace ADV::Commands
