/*
 * Hands `next` to the stage, which decides when the script continues.
 */
#include "commands/execute.h"

namespace ADV::Commands {

void Execute::Call(const ScriptCommand&, Next next, int) {
  Manager().Services().stage->ExecuteBustshots(std::move(next));
}

}  // namespace ADV::Commands
