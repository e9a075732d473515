// `gflg[n] = v`: sets a global flag and writes the global data at once. A flag listed as a
// character's flag also marks that character as having appeared (or not).
#pragma once

#include <vector>

#include "commands/simple_command.h"

namespace ADV::Commands {

class Gflg : public NamedCommand<1> {
 public:
  // `characterFlagNumbers`: the flag number of each character, by character number; may be
  // null when the game defines no characters.
  explicit Gflg(const std::vector<int>* characterFlagNumbers)
      : NamedCommand<1>({"gflg"}), characterFlagNumbers_(characterFlagNumbers) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

 private:
  const std::vector<int>* characterFlagNumbers_;
};

}  // namespace ADV::Commands
