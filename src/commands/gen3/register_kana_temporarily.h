// `@RegisterKanaTemporarily WORD:… KANA:…`: the message display shows KANA as ruby over WORD
// from now on.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands::Gen3 {

using ADV::Commands::NamedCommand;
using ADV::Commands::Next;
using ADV::Commands::ScriptCommand;

class RegisterKanaTemporarily : public NamedCommand<1> {
 public:
  RegisterKanaTemporarily() : NamedCommand<1>({"@RegisterKanaTemporarily"}) {}
  void Call(const ScriptCommand& command, Next next, int) override {
    const auto word = command.Get("WORD");
    const auto kana = command.Get("KANA");
    if (word && kana && !word->empty()) Manager().Services().windowManager->RegisterRubyPair(*word, *kana);
    next();
  }
};

}  // namespace ADV::Commands::Gen3
