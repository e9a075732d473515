/*
 * Gets the process's age by taking its start, parsed from /proc, from the present time on the boot
 * clock; both count from boot, so they can be subtracted. Peak memory comes from getrusage.
 */
#include "app/process_clock.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace App {

namespace {

// The process's start in seconds after boot: field 22 of /proc/self/stat, in clock ticks.
double StartSecondsAfterBoot() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) may hold spaces and parentheses: count from its closing one.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  // The first word after the bracket is field 3, so twenty reads leave field 22 in `field`.
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return -1;
  }
  char* end = nullptr;
  const double ticks = std::strtod(field.c_str(), &end);
  if (end == field.c_str()) return -1;
  // At 100 ticks a second, 12345 ticks are 123.45 s.
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

double ProcessClock::MsSinceStart() {
  // Read once and kept, a failure included: after one failed read, later calls return -1 too.
  static const double start = StartSecondsAfterBoot();
  if (start < 0) return -1;
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start) * 1000.0;
}

long ProcessClock::PeakRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void ProcessClock::Mark(const char* what) {
  // Looked up once; even an empty value counts as set.
  static const bool wanted = std::getenv("ADVPLAY_STARTUP_TIMES") != nullptr;
  if (!wanted) return;
  std::fprintf(stderr, "advplay: start-up: %7.1f ms %s (peak RSS %ld kB)\n", MsSinceStart(), what, PeakRssKb());
}

}  // namespace App
