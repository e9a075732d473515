#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "tween/transition.h"
#include "tween/tween_host.h"

namespace ADV::Stage {
namespace {

using EaseType = Transition::EaseType;

class TweenTest : public ::testing::Test {
 protected:
  // Subscribes and records the values and whether (and in which frame) the stream completed.
  Engine::Rx::Subscription Listen(const Transition::Progress& progress) {
    return progress.Subscribe([this](float v) { values_.push_back(v); },
                              [this] { completedInFrame_ = loop_.FrameCount(); });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop_.StepFrame();
  }

  Engine::FrameLoop loop_;
  TweenHost host_{loop_};
  std::vector<float> values_;
  std::int64_t completedInFrame_ = -1;
};

TEST_F(TweenTest, NoDurationYieldsOneAndCompletesInsideSubscribe) {
  const float durations[] = {0.0f, -1.0f, 1e-40f, std::numeric_limits<float>::quiet_NaN()};
  for (const float duration : durations) {
    for (const EaseType type : {EaseType::LINEAR, EaseType::JUMP}) {  // the curve is not consulted
      values_.clear();
      completedInFrame_ = -1;
      Listen(Transition::Tween(host_, duration, type));
      EXPECT_EQ(values_, (std::vector<float>{1.0f})) << duration;
      EXPECT_EQ(completedInFrame_, 0) << duration;  // before any frame
    }
  }
}

TEST(TweenTiming, OneSecondLinearYields61ValuesAndCompletesOnTheFrameAfter) {
  // Whatever frame it starts in: from some frames (64, 71) the difference of two frame times
  // comes out a hair above one second, which must still count as the end frame.
  for (const int framesBefore : {0, 5, 64, 71}) {
    Engine::FrameLoop loop;
    TweenHost host(loop);
    for (int i = 0; i < framesBefore; ++i) loop.StepFrame();
    std::vector<float> values;
    std::int64_t completedInFrame = -1;
    Transition::Tween(host, 1.0f, EaseType::LINEAR)
        .Subscribe([&](float v) { values.push_back(v); }, [&] { completedInFrame = loop.FrameCount(); });
    for (int i = 0; i < 70; ++i) loop.StepFrame();
    ASSERT_EQ(values.size(), 61u) << framesBefore;
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_NEAR(values[i], static_cast<float>(i) / 60.0f, 1e-5f) << i;
    }
    EXPECT_EQ(values.back(), 1.0f);
    // Elapsed 0 at the first update, one second 60 frames later; the frame after that ends it.
    EXPECT_EQ(completedInFrame, framesBefore + 62) << framesBefore;
  }
}

TEST_F(TweenTest, DisabledHostEndsTheTweenAtTheNextUpdate) {
  Listen(Transition::Tween(host_, 1.0f, EaseType::LINEAR));
  Frames(10);
  host_.SetEnabled(false);
  EXPECT_EQ(completedInFrame_, -1);
  Frames(1);
  EXPECT_EQ(values_.size(), 10u);  // that update yields nothing
  EXPECT_EQ(completedInFrame_, 11);
}

TEST_F(TweenTest, InactiveHostPausesWithoutEnding) {
  Listen(Transition::Tween(host_, 1.0f, EaseType::LINEAR));
  Frames(10);
  host_.SetActive(false);
  Frames(20);
  EXPECT_EQ(values_.size(), 10u);
  EXPECT_EQ(completedInFrame_, -1);
  host_.SetActive(true);
  Frames(1);
  // The start time stays: the tween picks up at the present time.
  ASSERT_EQ(values_.size(), 11u);
  EXPECT_NEAR(values_.back(), 30.0f / 60.0f, 1e-5f);
}

TEST_F(TweenTest, DestroyedHostEndsItsTweens) {
  auto host = std::make_unique<TweenHost>(loop_);
  const Transition::Progress progress = Transition::Tween(*host, 1.0f, EaseType::LINEAR);
  Listen(progress);
  int destroyNotices = 0;
  host->OnDestroyAsObservable().Subscribe([&](Engine::Rx::Unit) { ++destroyNotices; });
  Frames(3);
  host.reset();
  EXPECT_EQ(completedInFrame_, 3);
  EXPECT_EQ(destroyNotices, 1);
  completedInFrame_ = -1;
  Listen(progress);  // a tween on a host that has gone ends at once
  EXPECT_EQ(completedInFrame_, 3);
  EXPECT_EQ(loop_.UpdateCount(), 1u);  // only the fixture's host remains
}

TEST_F(TweenTest, CompletionMayDestroyTheHostThatDrivesIt) {
  // A sprite removed when its fade-out ends: the host goes inside its own update.
  auto host = std::make_unique<TweenHost>(loop_);
  int otherValues = 0;
  bool otherCompleted = false;
  Transition::Tween(*host, 0.05f, EaseType::LINEAR).Subscribe({}, [&host] { host.reset(); });
  Transition::Tween(*host, 1.0f, EaseType::LINEAR)
      .Subscribe([&](float) { ++otherValues; }, [&] { otherCompleted = true; });
  Frames(10);
  EXPECT_EQ(host, nullptr);
  EXPECT_TRUE(otherCompleted);
  EXPECT_EQ(otherValues, 4);  // the frame that ended the first yields nothing to the second
  EXPECT_EQ(loop_.UpdateCount(), 1u);
}

TEST_F(TweenTest, EachSubscriptionHasItsOwnStart) {
  const Transition::Progress progress = Transition::Tween(host_, 0.5f, EaseType::LINEAR);
  std::vector<float> late;
  Listen(progress);
  Frames(10);
  progress.Subscribe([&late](float v) { late.push_back(v); });
  Frames(1);
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late.front(), 0.0f);
  EXPECT_NEAR(values_.back(), 10.0f / 30.0f, 1e-5f);
}

TEST_F(TweenTest, UnknownEaseTypeRunsAsLinear) {
  Listen(Transition::Tween(host_, 0.5f, static_cast<EaseType>(42)));
  Frames(16);
  ASSERT_EQ(values_.size(), 16u);
  EXPECT_NEAR(values_[15], 0.5f, 1e-5f);
}

}  // namespace
}  // namespace ADV::Stage
