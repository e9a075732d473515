// A running tween must not allocate per frame: allocation belongs to starting it.
#include <gtest/gtest.h>

#include <vector>

#include "support/allocation_counter.h"
#include "engine/core/graphic.h"
#include "engine/core/stage_transform.h"
#include "engine/loop/frame_loop.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"
#include "tween/tween_host.h"

namespace ADV::Stage {
namespace {

TEST(StageAllocation, RunningTweensAllocateNothingPerFrame) {
  Engine::FrameLoop loop;
  TweenHost host(loop);
  Engine::StageTransform rect;
  Engine::Graphic image;
  TransitionController controller(rect, image);
  Transition::Control to;
  to.position = {100.0f, 50.0f, 0.0f};
  to.z = 500;
  std::vector<Engine::IGraphic*> graphics{&image};
  // Both tweens last 100 s, while the 1000 measured frames are about 17 s at 60 a second, so
  // neither starts nor ends while allocations are counted.
  Engine::Rx::Subscription move =
      Transition::To(Transition::Tween(host, 100.0f, Transition::EaseType::SIGMOID), controller, to, {0.5f, 0.5f}, false,
                     false)
          .Subscribe([](float) {});
  Engine::Rx::Subscription fade = Transition::Show(Transition::Tween(host, 100.0f, Transition::EaseType::LINEAR), graphics)
                                      .TakeWhile([](float v) { return v < 2.0f; })
                                      .Subscribe([](float) {});
  // One frame runs before counting starts, so that work done only on the first frame is left out.
  loop.StepFrame();
  const Engine::Testing::AllocationScope scope;
  for (int i = 0; i < 1000; ++i) loop.StepFrame();
  EXPECT_EQ(scope.Count(), 0u);
  // Shows that the move really ran: a tween that did nothing would also allocate nothing and pass
  // the check above.
  EXPECT_NE(rect.LocalPosition().x, 0.0f);
}

}  // namespace
}  // namespace ADV::Stage
