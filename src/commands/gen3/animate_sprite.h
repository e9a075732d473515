// `@AnimateSprite`: the sprite shows the frames of a strip picture (PATTERN frames side by side)
// one after another every INTERVAL milliseconds, for good.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class AnimateSprite : public ADV::Commands::NamedCommand<1> {
 public:
  AnimateSprite() : ADV::Commands::NamedCommand<1>({"@AnimateSprite"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
