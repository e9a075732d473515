// `@ScrollSpriteContinuously`: the sprite scrolls sideways for good, VECTOR units a second
// (positive leftwards), wrapping so that a strip whose ends repeat covers the stage.
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class ScrollSpriteContinuously : public ADV::Commands::NamedCommand<1> {
 public:
  ScrollSpriteContinuously() : ADV::Commands::NamedCommand<1>({"@ScrollSpriteContinuously"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
