/*
 * Handles a choice in two ways. During a rebuild, Call takes the next remembered answer from the
 * manager and continues at once. Otherwise it logs the question, hides the texts and opens the
 * buttons; the chosen number then reaches Answer, which completes the log entry and remembers the
 * number for a later rebuild.
 */
#include "commands/select.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ADV::Commands {

// Labels stop at the first gap: with answers 0, 1 and 3 given, key 2 is not set, so the loop ends
// after 1 and answer 3 is not offered.
std::vector<std::string> Select::Answers(const ScriptCommand& command, int maxChooseCount) {
  std::vector<std::string> labels;
  // Answer 0 has a button whatever the configuration says: without one the choice could
  // never be answered.
  for (int i = 0; i <= std::max(0, maxChooseCount); ++i) {
    labels.push_back(command.Get(std::to_string(i)).value_or(""));
    if (!command.IsSet(std::to_string(i + 1))) break;
  }
  return labels;
}

void Select::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  const ADV::Manager::GameScreenServices& services = manager.Services();
  if (manager.Skip == 0) {
    // ChoicesCount is the read position in Choices: with {2, 0} remembered, the first choice gets
    // 2, the second 0, and a third falls to the error branch.
    if (manager.ChoicesCount < static_cast<int>(manager.Choices.size())) {
      manager.globals.lwrk.Set(0, manager.Choices[manager.ChoicesCount++]);
    } else {
      // More choices than the save remembers: the save and the script no longer match.
      Engine::Log::At(Engine::Log::Level::Error, manager.Where(command.lineNumber),
                      "no remembered answer for this choice; answer 0 taken");
      manager.globals.lwrk.Set(0, 0);
    }
    next();
    return;
  }
  if (!services.windowManager->IsOpaque()) services.windowManager->SetTextsAlpha(0);
  if (services.settings->isCancelSkipAfterShowChoices && manager.Skip > 0) manager.Skip = -1;
  // Must come before the buttons open, since Answer writes into the newest log item.
  if (skip != 0) manager.MakeCurrentLogItemAndAddLogList("", command.Get("OUTLINE").value_or(""), "", "");
  const std::vector<std::string> labels = Answers(command, services.chooseManager->MaxChooseCount());
  services.windowManager->HideTexts([this, labels] {
    const ADV::Manager::GameScreenServices& s = Manager().Services();
    s.windowManager->Show();
    s.chooseManager->Open(labels, [this, labels](int chosen) {
      // A number without a label is ignored, which keeps the index into labels in bounds.
      if (chosen >= 0 && chosen < static_cast<int>(labels.size())) Answer(chosen, labels[chosen]);
    });
  });
}

void Select::Answer(int chooseNum, const std::string& label) {
  ADV::Manager::ADVManager& manager = Manager();
  if (manager.IsHideWindowByUser) manager.ShowWindowByUser();
  manager.ChoiseSelect(chooseNum);
  if (!manager.Log.empty()) {
    ADV::Manager::LogItem& question = *manager.Log.back();
    // The name list may be absent or shorter than the answers; ChoiceSelect is then left as it
    // was.
    if (choiceNames_ && !choiceNames_->empty() && chooseNum < static_cast<int>(choiceNames_->size())) {
      question.ChoiceSelect = (*choiceNames_)[chooseNum];
    }
    question.ChoiceAnswer = label;
  }
  manager.Choices.push_back(chooseNum);
}

}  // namespace ADV::Commands
