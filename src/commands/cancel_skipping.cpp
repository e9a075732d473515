/*
 * Sets the manager's skip value to -1, except during a rebuild (0).
 */
#include "commands/cancel_skipping.h"

namespace ADV::Commands {

void CancelSkipping::Call(const ScriptCommand&, Next next, int skip) {
  if (skip != 0) Manager().Skip = -1;
  next();
}

}  // namespace ADV::Commands
