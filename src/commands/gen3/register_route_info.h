// `@RegisterRouteInfo`: adds one segment (a move by X, Y, a depth change Z, a turn by ROTATION
// and a target opacity TP over TIME) to the route the next route run of a bustshot follows.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class RegisterRouteInfo : public ADV::Commands::NamedCommand<1> {
 public:
  RegisterRouteInfo() : ADV::Commands::NamedCommand<1>({"@RegisterRouteInfo"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
