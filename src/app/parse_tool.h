// `advplay parse FILE`: reads a script the way the game does and prints every statement the
// reader delivers as one JSON object a line, so a script writer can see how a line was read.
#pragma once

#include <iosfwd>
#include <string>

#include "script/script_command.h"

namespace App {

class ParseTool {
 public:
  // 0 on success; otherwise prints one line to `err` and returns non-zero.
  static int Run(const std::string& path, std::ostream& out, std::ostream& err);
  static std::string ToJsonLine(const ADV::Common::ScriptCommand& command);
};

}  // namespace App
