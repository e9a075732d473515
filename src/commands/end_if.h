// `endif`: the end of a branch; only a mark for the searches of `if` and `else`.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class EndIf : public NoEffectCommand {
 public:
  EndIf() : NoEffectCommand("endif") {}
};

}  // namespace ADV::Commands
