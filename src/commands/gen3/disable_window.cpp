/*
 * Hides the message window and hands `next` to the window manager. SPEED is in milliseconds: 200
 * gives 0.2 s.
 */
#include "commands/gen3/disable_window.h"

namespace ADV::Commands::Gen3 {

void DisableWindow::Call(const ScriptCommand& command, Next next, int) {
  float seconds = 0.2f;
  if (command.action == "@DisableWindowEx") seconds = command.Get<float>("SPEED", 200.0f) / 1000.0f;
  Manager().Services().windowManager->Hide(seconds, std::move(next));
}

}  // namespace ADV::Commands::Gen3
