// `@FadeSprite`: the sprite fades out while moving to (X, Y), then is hidden.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class FadeSprite : public ADV::Commands::NamedCommand<1> {
 public:
  FadeSprite() : ADV::Commands::NamedCommand<1>({"@FadeSprite"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
