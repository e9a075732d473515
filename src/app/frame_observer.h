// Something that watches a run frame by frame from outside the game (the play report): after
// each game frame it says whether it wants that frame drawn, and then hears that the frame is
// over, with the display when the frame was drawn.
#pragma once

#include <cstdint>

namespace App {

class Display;

class IFrameObserver {
 public:
  virtual ~IFrameObserver() = default;
  // Asked once the frame's game logic has run, before it is drawn (or not).
  virtual bool WantsPicture(std::int64_t frame) = 0;
  // `drawn`: the display the frame was just drawn on; null when it was not drawn.
  virtual void FrameDone(std::int64_t frame, Display* drawn) = 0;
};

}  // namespace App
