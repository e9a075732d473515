// `@DrawSprite` and `@DrawSpriteEx`: the sprite shows a still picture (TYPE 0) or plays a
// frame folder with its timing description, once (TYPE 2) or looping (other types).
#pragma once

#include "commands/simple_command.h"
#include "stage/bustshot_manager.h"

namespace ADV::Commands::Gen3 {

class DrawSprite : public ADV::Commands::NamedCommand<2> {
 public:
  DrawSprite() : ADV::Commands::NamedCommand<2>({"@DrawSprite", "@DrawSpriteEx"}) {}
  void Call(const ADV::Commands::ScriptCommand& command, ADV::Commands::Next next, int skip) override;
  // The command on a pool, for runs without an interpreter.
  static void Run(ADV::Stage::BustshotManager& pool, const ADV::Commands::ScriptCommand& command,
                  ADV::Commands::Next next, int skip);
};

}  // namespace ADV::Commands::Gen3
