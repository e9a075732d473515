// The frame loops of a run: headless (frames as fast as they go, a picture only when one is
// asked for) and windowed (the platform's events, several logical frames per drawn frame
// while the player skips, a picture only when something changed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/window_pacing.h"

namespace App {

class Display;
class GameAudio;
class Session;
class IFrameObserver;

struct LoopOptions {
  std::int64_t frameLimit = 0;
  std::vector<ScreenshotRequest> screenshots;
  bool renderAll = false;
  // Told after every game frame (the mixer's update; offline, the frame's sound).
  GameAudio* audio = nullptr;
  // Watches every frame and may ask for pictures (the play report); may be null.
  IFrameObserver* observer = nullptr;
  // The windowed loop's clock and sleep.
  WindowPacing pacing;
};

// Whether frame `frame` is to be drawn (--render-all, or a screenshot of it is asked for).
bool WantsPicture(const LoopOptions& options, std::int64_t frame);
// Writes the screenshots asked for at `frame`.
void TakeScreenshots(Display& display, const LoopOptions& options, std::int64_t frame);

// Both return whether the scenario ended within the frames (or before the window closed).
bool RunHeadlessFrames(Session& run, Display* display, const LoopOptions& options);
bool RunWindowedFrames(Session& run, Display& display, const LoopOptions& options);

}  // namespace App
