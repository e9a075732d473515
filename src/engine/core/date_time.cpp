/*
 * Reads the system clock and shifts it by the zone's current UTC offset, daylight saving included.
 */
#include "engine/core/date_time.h"

#include <ctime>

namespace Engine::DateTime {

std::int64_t LocalNowTicks() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TicksFromUnix(static_cast<std::int64_t>(now), static_cast<std::int64_t>(local.tm_gmtoff));
}

}  // namespace Engine::DateTime
