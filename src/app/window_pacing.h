// What the windowed frame loop reads the time from, how it waits, and whom it tells each time
// it asks the window to show the stage. Left empty: the wall clock, the thread sleeping, nobody told. Tests
// give a stepped clock and a sleep that steps it, so that a run's pace can be checked exactly.
#pragma once

#include <functional>

#include "engine/loop/time_source.h"

namespace App {

struct WindowPacing {
  const Engine::ITimeSource* clock = nullptr;
  std::function<void(double seconds)> sleep;
  // Called at each Present asked of the window, whether or not the stage changed.
  std::function<void()> presented;
};

}  // namespace App
