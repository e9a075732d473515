// `@FadeFilm`: the current film fades out over TIME (none while skipping); the script waits.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class FadeFilm : public NamedCommand<1> {
 public:
  FadeFilm() : NamedCommand<1>({"@FadeFilm"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands::Gen3
