/*
 * Sets a global flag, updates the list of appeared characters where the flag belongs to one, and
 * saves before the script goes on.
 */
#include "commands/gflg.h"

#include "commands/flag_value.h"

namespace ADV::Commands {

void Gflg::Call(const ScriptCommand& command, Next next, int) {
  ADV::Manager::ISaveStore& store = *Manager().Services().saveStore;
  std::optional<bool> truth;
  if (const auto value = ReadFlagValue(command, &truth)) {
    GlobalDataItem& global = store.GlobalData();
    global.gflg.Set(command.number, *value);
    if (truth && characterFlagNumbers_) {
      for (std::size_t k = 0; k < characterFlagNumbers_->size(); ++k) {
        // The position in the list is the character number; only the first match is marked.
        if ((*characterFlagNumbers_)[k] != command.number) continue;
        global.AppearedCharacterList[static_cast<int>(k)] = *truth;
        break;
      }
    }
  }
  store.SaveGlobalData();
  next();
}

}  // namespace ADV::Commands
