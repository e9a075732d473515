/*
 * A fade holds its alpha until the timer fires, then sets the target and calls `next`; a newer
 * fade disposes the pending one.
 */
#include "app/headless/headless_overlay.h"

#include "engine/rx/rx.h"

namespace App {

void HeadlessOverlay::Fade(float target, ADV::Manager::Action next) {
  fade_.Dispose();
  if (target == 0) alpha_ = 1;  // a fade-in starts from black
  fade_ = Engine::Rx::Timer(loop_, kFadeSeconds)
              .Subscribe([this, target, next = std::move(next)](const Engine::Rx::Unit&) {
                alpha_ = target;
                if (next) next();
              });
}

}  // namespace App
