// The shake: a single one decays over 0.2 s and then continues the script, an endless one
// jitters until stopped, and the sprite layer moves with the wrapper throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "stage/background_controller.h"
#include "stage_fakes.h"

namespace ADV::Stage {
namespace {

// The context holds nothing but the loop, so the shake has to work without a renderer or pictures.
// The controller is declared last and is therefore destroyed before the nodes and the loop it
// uses.
class QuakeTest : public testing::Test {
 protected:
  QuakeTest() {
    context_.loop = &loop_;
    BackgroundController::Parts parts{&nodes_.background, &nodes_.quake, &nodes_.bustshots, &nodes_.overlay};
    controller_ = std::make_unique<BackgroundController>(parts, context_);
  }
  // Frames of the shake, looked at when each is drawn: the largest offsets of the sprite layer and
  // whether it always matched the wrapper.
  struct Watch {
    float maxX = 0, maxY = 0;
    bool followed = true;
  };
  // Looks at the positions between the logical step and the end of the frame, when the offsets for
  // that frame are in place. The layer is compared with the wrapper only while the shake's image
  // is on.
  Watch Run(int frames) {
    Watch watch;
    for (int i = 0; i < frames; ++i) {
      loop_.RunLogicalFrame();
      const Engine::Vector2 layer = nodes_.bustshots.Transform().AnchoredPosition();
      watch.maxX = std::max(watch.maxX, std::abs(layer.x));
      watch.maxY = std::max(watch.maxY, std::abs(layer.y));
      if (controller_->quake().Image().Enabled() && !(layer == nodes_.quake.Transform().AnchoredPosition())) {
        watch.followed = false;
      }
      loop_.EndFrame();
    }
    return watch;
  }

  Engine::FrameLoop loop_;
  Testing::StageNodes nodes_;
  StageContext context_;
  std::unique_ptr<BackgroundController> controller_;
};

// Vector 0 shakes along x, 2 along y, 1 and 3 along both, and 7 along neither. The cases reuse one
// controller, so a shake that left an offset behind would also spoil the next case.
TEST_F(QuakeTest, ASingleShakeDecaysAndContinuesAfterAFifthOfASecond) {
  struct Case {
    int vector;
    bool movesX, movesY;
  };
  for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, true}, Case{3, true, true},
                       Case{7, false, false}}) {
    int done = 0;
    controller_->Quake(10, c.vector, 0.05f, false, [&] { ++done; });
    EXPECT_TRUE(controller_->quake().Image().Enabled());
    // 0.2 s are 12 frames at 60 a second: 11 frames stay within the shake, and the 3 that follow
    // carry it past its end.
    const Watch during = Run(11);
    EXPECT_EQ(done, 0) << c.vector;
    // The decaying curve peaks near 19 units with amplitude 2; frames at 60 a second catch 15.
    for (const auto& [moves, largest] : {std::pair{c.movesX, during.maxX}, std::pair{c.movesY, during.maxY}}) {
      if (moves) {
        EXPECT_GE(largest, 14.0f) << c.vector;
        EXPECT_LE(largest, 19.01f) << c.vector;
      } else {
        // The comparison is exact because an axis that is not chosen must not be moved at all.
        EXPECT_EQ(largest, 0.0f) << c.vector;
      }
    }
    EXPECT_TRUE(during.followed) << c.vector;
    Run(3);
    EXPECT_EQ(done, 1) << c.vector;
    EXPECT_FALSE(controller_->quake().Image().Enabled());
    EXPECT_EQ(nodes_.bustshots.Transform().AnchoredPosition(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(nodes_.quake.Transform().AnchoredPosition(), (Engine::Vector2{0, 0}));
  }
}

TEST_F(QuakeTest, AnEndlessShakeGoesOnAtOnceAndStopsInPlace) {
  struct Case {
    int level, vector;
    float bound;  // 4 · (level / 5)
  };
  // The division is an integer one: level 24 gives 24 / 5 = 4 and a bound of 16, while level 4
  // gives 0 and does not move although the shake counts as running.
  for (const Case c : {Case{10, 0, 8}, Case{10, 4, 8}, Case{24, 2, 16}, Case{4, 0, 0}}) {
    int done = 0;
    controller_->Quake(c.level, c.vector, -1, true, [&] { ++done; });
    // The callback has run before any frame passes, since a script waiting for the end of an
    // endless shake would not get any further.
    EXPECT_EQ(done, 1);
    const Watch watch = Run(120);
    EXPECT_LE(std::max(watch.maxX, watch.maxY), c.bound + 0.01f) << c.level;
    if (c.bound > 0) EXPECT_GT(std::max(watch.maxX, watch.maxY), c.bound * 0.5f) << c.level;
    EXPECT_TRUE(watch.followed);
    EXPECT_TRUE(controller_->quake().Image().Enabled());
    controller_->QuakeStop();
    EXPECT_FALSE(controller_->quake().Image().Enabled());
    EXPECT_EQ(nodes_.bustshots.Transform().AnchoredPosition(), (Engine::Vector2{0, 0}));
    // Stopping has to end the updates as well as reset the position, or the next frame would move
    // the layer again.
    const Watch after = Run(10);
    EXPECT_EQ(after.maxX + after.maxY, 0.0f);
  }
}

// Vector 7 adds no offset, so what remains is the position the wrapper took over from the
// background, (30, -10), and the sprite layer follows it. Size, position and colour have to be set
// before Quake, which copies size and colour during the call.
TEST_F(QuakeTest, TheWrapperCopiesTheBackground) {
  nodes_.background.Transform().Size({2000, 720});
  nodes_.background.Transform().LocalPosition({30, -10, 0});
  controller_->image().Color({0, 0, 0, 1});
  controller_->Quake(10, 7, -1, true, {});
  EXPECT_EQ(nodes_.quake.Transform().Size(), (Engine::Vector2{2000, 720}));
  EXPECT_EQ(nodes_.quake.GetComponent<Engine::UI::RawImage>()->Color(), (Engine::Color{0, 0, 0, 1}));
  Run(5);
  EXPECT_EQ(nodes_.quake.Transform().AnchoredPosition(), (Engine::Vector2{30, -10}));
  EXPECT_EQ(nodes_.bustshots.Transform().AnchoredPosition(), (Engine::Vector2{30, -10}));
}

// The first shake moves along x and the second along y, so movement along x after the switch could
// only come from the old one. The 14 frames also cover the new shake's whole 12.
TEST_F(QuakeTest, ANewShakeReplacesTheRunningOne) {
  controller_->Quake(50, 0, -1, true, {});
  Run(10);
  int done = 0;
  controller_->Quake(10, 2, 0.05f, false, [&] { ++done; });
  const Watch watch = Run(14);
  EXPECT_EQ(done, 1);
  EXPECT_LT(watch.maxX, 0.01f);  // the endless horizontal jitter is gone
  EXPECT_EQ(nodes_.bustshots.Transform().AnchoredPosition(), (Engine::Vector2{0, 0}));
}

}  // namespace
}  // namespace ADV::Stage
