// How long this process has run and the most memory it has held: the timings and the memory
// figure of a play report. The start is the kernel's own record of when the process began,
// so the time before main (loading the shared libraries) counts too.
#pragma once

namespace App {

class ProcessClock {
 public:
  // Wall milliseconds since the process started, at the kernel's grain for the start (1/100 s
  // on Debian's kernels); negative when the kernel's record cannot be read.
  static double MsSinceStart();
  // The largest resident set the process has had so far, in kilobytes.
  static long PeakRssKb();
  // With ADVPLAY_STARTUP_TIMES set, one line on standard error: the time since the start and
  // what the program has just done; nothing otherwise. Where start-up time goes, told from inside.
  static void Mark(const char* what);
};

}  // namespace App
