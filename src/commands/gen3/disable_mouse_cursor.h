// `@DisableMouseCursor`: the cursor is always shown on this platform; no effect.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::NoEffectCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class DisableMouseCursor : public NoEffectCommand {
 public:
  DisableMouseCursor() : NoEffectCommand("@DisableMouseCursor") {}
};

}  // namespace ADV::Commands::Gen3
