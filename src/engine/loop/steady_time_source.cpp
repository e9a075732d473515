/*
 * Gives the standard library's steady clock as seconds in a double, through one shared instance
 * created on first use.
 */
#include "engine/loop/steady_time_source.h"

#include <chrono>

namespace Engine {

double SteadyTimeSource::Now() const {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const SteadyTimeSource& SteadyTimeSource::Instance() {
  static const SteadyTimeSource clock;
  return clock;
}

}  // namespace Engine
