// The steady beat a window's frames keep to. Each frame is due one period after the last one was
// due, not one period after it ended: a late frame (a script read, a shader compiled) is made up
// by the frames after it, and the sleeps' overshoot does not add up, so the game's time keeps to
// the wall clock's. A loop further behind than the catch-up allowance (a long hitch, skip mode)
// starts the beat again from where it is.
#pragma once

namespace Engine {

class FrameBeat {
 public:
  FrameBeat(double start, double period, double catchUp);

  // At the end of a frame, `now`: the seconds to wait before the next frame (0: at once).
  double Wait(double now);
  // The frame that ended at `end` owes nothing: the next one is due one period after it.
  void Restart(double end) { due_ = end; }

 private:
  double due_;
  double period_;
  double catchUp_;
};

}  // namespace Engine
