// `quake`: shakes the background and the sprite layer for 0.2 s (endless for a negative TIME,
// going on at once). Skipping does not shorten it.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class Quake : public NamedCommand<1> {
 public:
  Quake() : NamedCommand<1>({"quake"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The shake of a command whose duration is `seconds` (negative: endless).
  static void Start(ADV::Manager::ADVManager& manager, const ScriptCommand& command, float seconds, Next next);
};

}  // namespace ADV::Commands
