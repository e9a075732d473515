// The value of a stream that only says "now": a timer's tick, the end of a fade.
#pragma once

namespace Engine::Rx {

struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

}  // namespace Engine::Rx
