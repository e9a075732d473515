/*
 * Replaces the manager's current scenario with the script name and the command's TITLE, SUBTITLE
 * and ROUTE, then continues at once.
 */
#include "commands/title.h"

namespace ADV::Commands {

void Title::Call(const ScriptCommand& command, Next next, int) {
  ADV::Manager::ADVManager& manager = Manager();
  manager.CurrentScenario = ADV::Manager::Scenario{manager.ScriptName, command.Get("TITLE"),
                                                   command.Get("SUBTITLE"), command.Get("ROUTE")};
  next();
}

}  // namespace ADV::Commands
