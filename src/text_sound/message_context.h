// What the text display reads of the running game: the frame loop its fades and timers run
// on, the interpreter's skip and auto states, the player's text settings, and the log entry
// that a continued run of messages rewrites. Functions, so that the display can be driven
// by the interpreter or by a test without either knowing the other.
#pragma once

#include <functional>

#include "script/log_item.h"

namespace Engine {
class FrameLoop;
}

namespace ADV::Manager {

struct MessageContext {
  Engine::FrameLoop* loop = nullptr;
  // -1 normal play, 0 silent fast-forward, positive while the player skips.
  std::function<int()> skip = [] { return -1; };
  std::function<bool()> autoMode = [] { return false; };
  // Seconds per letter of the reveal.
  std::function<float()> textShowInterval = [] { return 0.016f; };
  // Text read before shows in the darker read-text colour.
  std::function<bool()> alreadyReadTextColor = [] { return true; };
  // The newest log entry, or null.
  std::function<LogItemPtr()> lastLogItem = [] { return LogItemPtr(); };
};

}  // namespace ADV::Manager
