/*
 * Forwards the loop's frame time to subscribers and, on destruction, ends both of its streams
 * once.
 */
#include "tween/tween_host.h"

namespace ADV::Stage {

TweenHost::TweenHost(Engine::FrameLoop& loop) : loop_(loop), update_(loop.AddUpdate([this] { Update(); })) {}

TweenHost::~TweenHost() { Destroy(); }

void TweenHost::Update() {
  // enabled_ is left out on purpose of this test: a disabled host must still send an update for
  // its tweens to notice and complete.
  if (active_ && !destroyed_ && updates_.HasObservers()) updates_.OnNext(loop_.Time());
}

void TweenHost::Destroy() {
  if (destroyed_) return;
  // Set before the signals go out, so a listener that calls Destroy again returns at once.
  destroyed_ = true;
  update_.Reset();
  updates_.OnCompleted();
  destroyedSignal_.OnNext(Engine::Rx::Unit{});
  destroyedSignal_.OnCompleted();
}

}  // namespace ADV::Stage
