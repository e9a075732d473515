// Dates as the save files keep them: Unix times turned into local-time ticks since 0001-01-01.
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

namespace {

using Engine::DateTime::TicksFromUnix;

struct Case {
  const char* name;
  std::int64_t unixSeconds;
  std::int64_t offsetSeconds;
  std::int64_t ticks;
};

class DateTimeTicks : public testing::TestWithParam<Case> {};

TEST_P(DateTimeTicks, FromUnixTime) {
  EXPECT_EQ(TicksFromUnix(GetParam().unixSeconds, GetParam().offsetSeconds), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateTimeTicks,
    testing::Values(Case{"UnixEpoch", 0, 0, 621355968000000000},
                    // 2024-01-01 00:00 UTC, in UTC and nine hours ahead of it.
                    Case{"NewYear2024Utc", 1704067200, 0, 638396640000000000},
                    Case{"NewYear2024NineHoursAhead", 1704067200, 9 * 3600, 638396640000000000 + 9 * 3600 * 10'000'000LL},
                    Case{"BehindUtc", 0, -3600, 621355968000000000 - 36'000'000'000LL}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
