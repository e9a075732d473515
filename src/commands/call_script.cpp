#include "commands/call_script.h"

namespace ADV::Commands {

void CallScript::Call(const ScriptCommand& command, Next next, int) {
  std::string script;
  std::string label;
  const std::string_view first = command.subAction;
  if (const std::size_t colon = first.find(':'); colon != std::string_view::npos) {
    script = first.substr(0, colon);
    label = first.substr(colon + 1);
  } else {
    script = command.Get("FILE").value_or("");
  }
  Manager().Load(script, label);
  next();
}

}  // namespace ADV::Commands
