/*
 * Checks how Transition::Show and Transition::Hide turn a stream of progress values into the alpha
 * of a set of graphics. A hand-fed subject stands in for the tween, so a test can look at the
 * alpha between two values without running frames; the zero-length test uses a real tween instead.
 * The three graphics start with the same colour and the third is switched off, so its alpha of 0.7
 * has to survive each fade it is part of.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/graphic.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/subject.h"
#include "tween/transition.h"

namespace ADV::Stage {
namespace {

class FadeTest : public ::testing::Test {
 protected:
  FadeTest() {
    for (Engine::Graphic& g : graphics_) g.Color({0.2f, 0.4f, 0.6f, 0.7f});
    graphics_[2].Enabled(false);  // switched off: fades leave it alone
  }
  std::vector<Engine::IGraphic*> All() { return {&graphics_[0], &graphics_[1], &graphics_[2]}; }
  float AlphaOf(int i) const { return graphics_[i].Color().a; }

  Engine::Rx::Subject<float> progress_;
  Engine::Graphic graphics_[3];
};

TEST_F(FadeTest, ShowStartsTransparentFollowsProgressAndEndsOpaque) {
  const std::vector<Engine::IGraphic*> all = All();
  const Transition::Progress shown = Transition::Show(progress_.AsObservable(), all);
  EXPECT_EQ(AlphaOf(0), 0.0f);  // as soon as Show is called
  EXPECT_EQ(AlphaOf(2), 0.7f);
  Engine::Rx::Subscription s = shown.Subscribe();
  progress_.OnNext(0.4f);
  EXPECT_FLOAT_EQ(AlphaOf(1), 0.4f);
  EXPECT_EQ(graphics_[1].Color().g, 0.4f);  // colour kept
  s.Dispose();  // cancelled: the end state all the same
  EXPECT_EQ(AlphaOf(0), 1.0f);
  EXPECT_EQ(AlphaOf(1), 1.0f);
  EXPECT_EQ(AlphaOf(2), 0.7f);
  EXPECT_FALSE(graphics_[2].Enabled());
}

TEST_F(FadeTest, HideFollowsProgressAndSwitchesOffAtTheEnd) {
  const std::vector<Engine::IGraphic*> all = All();
  // The returned subscription is dropped at once, yet the values pushed below still arrive:
  // letting go of the handle does not cancel a fade, only Dispose does.
  Transition::Hide(progress_.AsObservable(), all).Subscribe();
  EXPECT_EQ(AlphaOf(0), 0.7f);  // Hide starts from where the graphic is
  progress_.OnNext(0.25f);
  // The alpha is 1 - progress, not the starting alpha scaled down: 1 - 0.25 = 0.75, where scaling
  // 0.7 would give 0.525.
  EXPECT_FLOAT_EQ(AlphaOf(0), 0.75f);
  graphics_[1].Enabled(false);  // switched off by someone else meanwhile
  progress_.OnCompleted();
  EXPECT_FALSE(graphics_[0].Enabled());
  EXPECT_EQ(AlphaOf(0), 0.0f);
  EXPECT_FLOAT_EQ(AlphaOf(1), 0.75f);
  EXPECT_EQ(AlphaOf(2), 0.7f);
}

TEST_F(FadeTest, SingleGraphicAndDestroyedGraphic) {
  auto lone = std::make_unique<Engine::Graphic>();
  Engine::Rx::Subscription s = Transition::Show(progress_.AsObservable(), *lone).Subscribe();
  progress_.OnNext(0.5f);
  EXPECT_EQ(lone->Color().a, 0.5f);
  lone.reset();
  // The subscription is still live here, so both this value and the end state written by Dispose
  // must cope with a graphic that no longer exists.
  progress_.OnNext(0.6f);  // the graphic has gone: nothing to write
  s.Dispose();
  EXPECT_TRUE(s.IsDisposed());
}

TEST_F(FadeTest, ZeroLengthFadeEndsInsideSubscribe) {
  Engine::FrameLoop loop;
  TweenHost host(loop);
  const std::vector<Engine::IGraphic*> all = All();
  bool completed = false;
  // The loop is never stepped in this test, so completion and the switching off can only come from
  // within Subscribe.
  Transition::Hide(Transition::Tween(host, 0.0f, Transition::EaseType::SIGMOID), all)
      .Subscribe({}, [&completed] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_FALSE(graphics_[0].Enabled());
  EXPECT_FALSE(graphics_[1].Enabled());
}

}  // namespace
}  // namespace ADV::Stage
