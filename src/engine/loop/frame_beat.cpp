/*
 * Moves one due time on by a period per Wait and returns what is left until then.
 */
#include "engine/loop/frame_beat.h"

namespace Engine {

FrameBeat::FrameBeat(double start, double period, double catchUp) : due_(start), period_(period), catchUp_(catchUp) {}

double FrameBeat::Wait(double now) {
  due_ += period_;
  if (due_ > now) return due_ - now;
  // Smaller lateness stays in `due_` and shortens the next waits.
  if (now - due_ > catchUp_) due_ = now;
  return 0.0;
}

}  // namespace Engine
