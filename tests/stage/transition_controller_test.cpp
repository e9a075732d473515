/*
 * Checks that a TransitionController works on the caller's transform and image, and that its
 * lifetime bounds the transition stored in LastEvent. Alpha passes through to the image, while
 * Rotate also keeps its own copy of the angles.
 */
#include "tween/transition_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/graphic.h"
#include "engine/core/stage_transform.h"
#include "engine/loop/frame_loop.h"
#include "tween/tween_host.h"
#include "stage_test_support.h"

namespace ADV::Stage {
namespace {

TEST(TransitionControllerState, AlphaIsTheImagesAlphaAndRotateSetsTheAngles) {
  Engine::StageTransform rect;
  Engine::Graphic image;
  image.Color({0.1f, 0.2f, 0.3f, 1.0f});
  TransitionController controller(rect, image);
  controller.Alpha(0.4f);
  EXPECT_EQ(image.Color(), (Engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(controller.Alpha(), 0.4f);
  controller.Rotate({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(rect.LocalEulerAngles(), (Engine::Vector3{1.0f, 2.0f, 3.0f}));
  rect.LocalEulerAngles({});  // reading returns what was written, not the object's angles
  EXPECT_EQ(controller.Rotate(), (Engine::Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(&controller.transform(), &rect);
  EXPECT_EQ(&controller.Image(), &image);
}

TEST(TransitionControllerState, DestroyingItCancelsTheRunningShakeIntoItsEndState) {
  Engine::FrameLoop loop;
  TweenHost host(loop);
  // Transform and image outlive the inner block because destroying the controller still writes the
  // end state to them.
  Engine::StageTransform rect;
  Engine::Graphic image;
  bool ended = false;
  {
    TransitionController wrapper(rect, image);
    wrapper.LastEvent = Transition::To(Transition::Tween(host, 1.0f, Transition::EaseType::SIN), wrapper,
                                       Testing::Change(8.0f, 0.0f), {0.5f, 0.5f}, true, false)
                            .Finally([&ended] { ended = true; })
                            .Subscribe();
    // The tenth update is at 9/60 s, where the sine is about 0.81 and x about 6.5, clearly away
    // from the start.
    for (int i = 0; i < 10; ++i) loop.StepFrame();
    EXPECT_NE(rect.LocalPosition().x, 0.0f);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(rect.LocalPosition().x, 0.0f);  // a shake returns to where it started
  // Only the tween has ended; the host still accepts a subscriber.
  EXPECT_FALSE(host.UpdateAsObservable().Subscribe().IsDisposed());
}

}  // namespace
}  // namespace ADV::Stage
