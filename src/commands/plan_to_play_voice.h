// `@PlanToPlayVoice`: loads a voice on a channel now, for the next `voice` command to start
// together with its own; the planned file is logged with that line.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class PlanToPlayVoice : public NamedCommand<1> {
 public:
  PlanToPlayVoice() : NamedCommand<1>({"@PlanToPlayVoice"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
