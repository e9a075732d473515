// The component whose per-frame updates drive tweens. Its object can be inactive (it then gets
// no updates, so its tweens pause) and the component itself can be disabled (its tweens end at
// the next update). Destroying it ends every stream on its updates. An owner that is also a tween
// target calls Destroy first in its destructor, while it is still whole, so that end actions see
// a complete object; when a whole screen goes (engine/rx/teardown.h) the streams stop unended.
#pragma once

#include "engine/core/liveness.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/update_handle.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace ADV::Stage {

class TweenHost {
 public:
  explicit TweenHost(Engine::FrameLoop& loop);
  ~TweenHost();
  TweenHost(const TweenHost&) = delete;
  TweenHost& operator=(const TweenHost&) = delete;

  // Whether the object is active.
  bool IsActive() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // Whether this component is enabled.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsActiveAndEnabled() const { return active_ && enabled_ && !destroyed_; }

  // Ends the updates (their streams complete) and tells the destroy listeners; done once.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  // The frame time, once per frame while the object is active; completes when destroyed.
  Engine::Rx::Observable<double> UpdateAsObservable() const { return updates_.AsObservable(); }
  Engine::Rx::Observable<Engine::Rx::Unit> OnDestroyAsObservable() const { return destroyedSignal_.AsObservable(); }

  Engine::LivenessToken AliveToken() const { return liveness_.Token(); }
  Engine::FrameLoop& Loop() const { return loop_; }

 private:
  void Update();

  Engine::FrameLoop& loop_;
  Engine::Rx::Subject<double> updates_;
  Engine::Rx::Subject<Engine::Rx::Unit> destroyedSignal_;
  Engine::UpdateHandle update_;
  bool active_ = true;
  bool enabled_ = true;
  bool destroyed_ = false;
  Engine::Liveness liveness_;
};

}  // namespace ADV::Stage
