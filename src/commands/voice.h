// `voice`: plays, stops, fades out or waits for the voice of a channel, together with the voices
// that `@PlanToPlayVoice` loaded on other channels. The voices of a line are collected for its
// log entry; a position being rebuilt neither plays nor logs a voice before the load point.
#pragma once

#include "commands/simple_command.h"
#include "engine/rx/subscription.h"

namespace ADV::Commands {

class Voice : public NamedCommand<1> {
 public:
  Voice() : NamedCommand<1>({"voice"}) {}
  ~Voice() override { waiting_.Dispose(); }
  void Call(const ScriptCommand& command, Next next, int skip) override;

 private:
  Engine::Rx::Subscription waiting_;
};

}  // namespace ADV::Commands
