/*
 * Continues at once only for a zero skip; otherwise a tap continues, and a new wait replaces the
 * old one.
 */
#include "commands/pause.h"

namespace ADV::Commands {

void Pause::Call(const ScriptCommand&, Next next, int skip) {
  if (skip == 0) {
    next();
    return;
  }
  waiting_.Dispose();
  waiting_ = Manager().Services().clickObserver->Observe(1).Subscribe(
      [next = std::move(next)](const Engine::Rx::Unit&) { next(); });
}

}  // namespace ADV::Commands
