// `select ANSWER0 ANSWER1 …`: offers up to eight answers and stands until one is chosen; the
// answer's number goes to lwrk[0]. While a loaded position is rebuilt it answers from the
// answers remembered since the last scene change, without asking.
#pragma once

#include <string>
#include <vector>

#include "commands/simple_command.h"

namespace ADV::Commands {

class Select : public NamedCommand<1> {
 public:
  // `choiceNames`: the log label of each answer number; may be null.
  explicit Select(const std::vector<std::string>* choiceNames)
      : NamedCommand<1>({"select"}), choiceNames_(choiceNames) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The labels of the buttons: answer 0 always, then as long as the next one is given.
  static std::vector<std::string> Answers(const ScriptCommand& command, int maxChooseCount);

 private:
  void Answer(int chooseNum, const std::string& label);

  const std::vector<std::string>* choiceNames_;
};

}  // namespace ADV::Commands
