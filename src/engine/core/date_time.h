// Dates as the save files keep them: ticks of 100 ns since 0001-01-01 in local time. Only
// the platform side reads the wall clock; the game gets "now" handed in.
#pragma once

#include <cstdint>

namespace Engine::DateTime {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// A Unix time (seconds) as local-time ticks, with the zone's offset from UTC in seconds.
constexpr std::int64_t TicksFromUnix(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds) {
  return kUnixEpochTicks + (unixSeconds + utcOffsetSeconds) * kTicksPerSecond;
}

// The wall clock now, in local time.
std::int64_t LocalNowTicks();

}  // namespace Engine::DateTime
