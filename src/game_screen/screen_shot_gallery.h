// Where the player's screenshots are kept: a platform facility that encodes and writes each
// picture off the main thread, never over an earlier one, and tells the main thread what it did.
#pragma once

#include <string>
#include <vector>

#include "game_screen/capture_screen_shot.h"

namespace ADV::Screens {

class IScreenShotGallery {
 public:
  struct Saved {
    std::string path;   // the file written, or the one that could not be
    std::string error;  // empty when the picture was written
  };
  virtual ~IScreenShotGallery() = default;
  // Hands `picture` to a worker; returns at once.
  virtual void Save(CaptureScreenShot::Picture picture) = 0;
  // The pictures finished since the last call, in the order handed over. Main thread.
  virtual std::vector<Saved> TakeFinished() = 0;
  // Blocks until every picture handed over has finished.
  virtual void WaitAll() = 0;
};

}  // namespace ADV::Screens
