// `@FloatBustshot`: the bustshot sways back and forth along the direction (X, Y, Z) by
// INIT_SPEED units, with a period of INIT_SPEED / VECTOR · TIME · 5, until it is stopped.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class FloatBustshot : public ADV::Commands::NamedCommand<1> {
 public:
  FloatBustshot() : ADV::Commands::NamedCommand<1>({"@FloatBustshot"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
