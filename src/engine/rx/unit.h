// The value of a stream that only says "now": a timer's tick, the end of a fade. All Units are
// equal, so a stream of them carries nothing but its timing.
#pragma once

namespace Engine::Rx {

struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

}  // namespace Engine::Rx
