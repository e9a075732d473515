/*
 * Works out where a call leads, from the sub-action or, when that holds no colon, from the FILE
 * parameter with an empty label.
 */
#include "script/call_target.h"

namespace ADV::Common {

CallTarget CallTarget::Of(const ScriptCommand& command) {
  CallTarget target;
  const std::string_view first = command.subAction;
  // Only the first colon splits: `a/b:c:d` gives `a/b` and `c:d`.
  if (const std::size_t colon = first.find(':'); colon != std::string_view::npos) {
    target.script = first.substr(0, colon);
    target.label = first.substr(colon + 1);
  } else {
    target.script = command.Get("FILE").value_or("");
  }
  return target;
}

std::string CallTarget::ScriptName() const {
  const std::size_t slash = script.rfind('/');
  return slash == std::string::npos ? script : script.substr(slash + 1);
}

}  // namespace ADV::Common
