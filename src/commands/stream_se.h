// `streamse`: plays, stops or fades out a stream effect, a long or looping sound whose state
// channel 0 keeps in every log entry. A position being rebuilt plays none.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class StreamSE : public NamedCommand<1> {
 public:
  StreamSE() : NamedCommand<1>({"streamse"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;
};

}  // namespace ADV::Commands
