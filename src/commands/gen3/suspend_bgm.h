// `@SuspendBGM`: pauses the music of a channel, or with `SUSPEND:false` resumes it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

class SuspendBGM : public ADV::Commands::NamedCommand<1> {
 public:
  SuspendBGM() : NamedCommand<1>({"@SuspendBGM"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands::Gen3
