// `@StopBustshotFloating`: ends the bustshot's sway and puts its wrapper back at rest.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class StopBustshotFloating : public ADV::Commands::NamedCommand<1> {
 public:
  StopBustshotFloating() : ADV::Commands::NamedCommand<1>({"@StopBustshotFloating"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
