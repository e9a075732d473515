// `@StartMovementOfBSByRouteInfo`: the bustshot runs the registered route segments one after
// another and the registrations are cleared; the script goes on at once.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class StartMovementOfBSByRouteInfo : public ADV::Commands::NamedCommand<1> {
 public:
  StartMovementOfBSByRouteInfo() : ADV::Commands::NamedCommand<1>({"@StartMovementOfBSByRouteInfo"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
