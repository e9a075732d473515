// `@InitializeSelectedItem`: kept for scripts written for other platforms; no effect here.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::NoEffectCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class InitializeSelectedItem : public NoEffectCommand {
 public:
  InitializeSelectedItem() : NoEffectCommand("@InitializeSelectedItem") {}
};

}  // namespace ADV::Commands::Gen3
