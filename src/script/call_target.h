// Where a `call` line leads: the script it runs and the label it starts from. The handler
// that performs the call and the loader that finds a caller's call again after a script edit
// must read the line the same way, so both take it from here.
#pragma once

#include <string>

#include "script/script_command.h"

namespace ADV::Common {

struct CallTarget {
  std::string script;  // as written: a path, of which the reader keeps the last component
  std::string label;   // empty: the script's first line

  // `call SCRIPT:LABEL` or `call SCRIPT`.
  static CallTarget Of(const ScriptCommand& command);
  // The name the reader gives the called script: the last component of its path.
  std::string ScriptName() const;
};

}  // namespace ADV::Common
