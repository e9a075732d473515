// The background: its capture transitions (timing, what the overlay shows, what changes under
// it), pictures and colours, masks, the stage material, and the shake with the sprite layer.
#include "stage/background_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/letterbox.h"
#include "stage/capture_rect.h"
#include "stage/frame_end_capture.h"
#include "stage_fakes.h"

namespace ADV::Stage {
namespace {

using Testing::DrawnFrames;

struct SizeCase {
  int width, height;
  float expectedWidth, expectedHeight;
};

class CoverSize : public testing::TestWithParam<SizeCase> {};

// The picture is scaled by the larger of 1280 / width and 720 / height, so neither side falls
// short of the stage.
TEST_P(CoverSize, CoversTheStage) {
  const Engine::Vector2 size = BackgroundController::CoverSize(GetParam().width, GetParam().height);
  EXPECT_NEAR(size.x, GetParam().expectedWidth, 0.01f);
  EXPECT_NEAR(size.y, GetParam().expectedHeight, 0.01f);
}

// For 3000 x 1000 the factors are 0.427 and 0.72; the larger gives 2160 x 720, while the smaller
// would leave the height at 427. For 1279 x 720 the width decides, and the height grows to 720.56.
// A side of 0 has no usable factor and yields the stage size.
INSTANTIATE_TEST_SUITE_P(Pictures, CoverSize,
                         testing::Values(SizeCase{1280, 720, 1280, 720}, SizeCase{2000, 720, 2000, 720},
                                         SizeCase{1280, 960, 1280, 960}, SizeCase{1279, 720, 1280, 720.56f},
                                         SizeCase{640, 360, 1280, 720}, SizeCase{3000, 1000, 2160, 720},
                                         SizeCase{0, 720, 1280, 720}, SizeCase{1280, 0, 1280, 720}));

struct RectCase {
  int width, height;
  Engine::Render::RectI expected;
};

class CaptureRectRule : public testing::TestWithParam<RectCase> {};

TEST_P(CaptureRectRule, TheMiddle16By9) {
  EXPECT_EQ(CaptureRect(GetParam().width, GetParam().height), GetParam().expected);
}

// On 2400 x 1080 the height decides: 1080 * 16 / 9 = 1920 wide, with (2400 - 1920) / 2 = 240 left
// on either side. On 1024 x 768 the width decides: 576 high, with 96 above and below. A negative
// width counts as 0.
INSTANTIATE_TEST_SUITE_P(Screens, CaptureRectRule,
                         testing::Values(RectCase{2400, 1080, {240, 0, 1920, 1080}},
                                         RectCase{1280, 720, {0, 0, 1280, 720}},
                                         RectCase{1920, 1080, {0, 0, 1920, 1080}},
                                         RectCase{1024, 768, {0, 96, 1024, 576}},
                                         RectCase{2520, 1080, {300, 0, 1920, 1080}},
                                         RectCase{0, 0, {0, 0, 0, 0}}, RectCase{-5, 10, {0, 0, 0, 10}}));

TEST(CaptureRectRule, IsWhereTheRendererDrawsTheStage) {
  // The renderer letterboxes the stage into the same rectangle, so its capture of the stage is
  // exactly the part of the screen a transition takes.
  for (const auto& [w, h] : {std::pair{2400, 1080}, std::pair{1024, 768}, std::pair{1920, 1200}, std::pair{2520, 1080},
                             std::pair{1280, 720}, std::pair{3840, 2160}}) {
    EXPECT_EQ(CaptureRect(w, h), Engine::Render::Letterbox(w, h).Viewport()) << w << " x " << h;
  }
}

// Builds a controller on fakes that record what it does. The controller is declared after the
// loop, renderer, nodes and material list it works with, so it is destroyed before them; its
// destructor still needs the list and the renderer to give its material back. Tests advance time
// with DrawnFrames, so a check made before such a call sees what happened at once.
class BackgroundTest : public testing::Test {
 protected:
  BackgroundTest() {
    pictures_.Add("bg_wide", 2000, 720);
    pictures_.Add("bg_station", 1280, 720);
    pictures_.Add("mask_wipe", 1280, 720);
    context_.loop = &loop_;
    context_.renderer = &renderer_;
    context_.textures = &pictures_;
    context_.capture = &capture_;
    context_.materials = &materials_;
    Make();
  }
  // Builds the controller from the context as it stands, so a test that changes the context has to
  // call this again. The old controller is destroyed first, so that two of them do not hold the
  // same nodes and material list together.
  void Make() {
    controller_.reset();
    BackgroundController::Parts parts{&nodes_.background, &nodes_.quake, &nodes_.bustshots, &nodes_.overlay};
    controller_ = std::make_unique<BackgroundController>(parts, context_);
    controller_->clearSprites = [this] { ++clears_; };
  }
  BackgroundController& Bg() { return *controller_; }
  // Where the sprite layer stands. The shake moves this layer along with the background, so a
  // position back at 0 shows that the shake has ended cleanly.
  Engine::Vector2 SpriteLayer() const { return nodes_.bustshots.Transform().AnchoredPosition(); }

  Engine::FrameLoop loop_;
  Testing::ParameterRenderer renderer_;
  Testing::PictureTable pictures_;
  FrameEndCapture capture_{loop_, [this] { return renderer_.CaptureFrame(); }};
  std::vector<Engine::Render::MaterialId> materials_;
  Testing::StageNodes nodes_;
  StageContext context_;
  std::unique_ptr<BackgroundController> controller_;
  int clears_ = 0;
};

TEST_F(BackgroundTest, TheStageMaterialIsSharedByPictureAndWrapperAndListed) {
  const Engine::Render::MaterialId material = Bg().StageMaterial();
  EXPECT_EQ(renderer_.Float(material, "time"), 1.0f);
  EXPECT_EQ(Bg().image().Material(), material);
  EXPECT_EQ(nodes_.quake.GetComponent<Engine::UI::RawImage>()->Material(), material);
  EXPECT_EQ(materials_, std::vector<Engine::Render::MaterialId>{material});
  // The material's id was copied above, so it can still be looked up once the controller is gone.
  controller_.reset();
  EXPECT_TRUE(materials_.empty());
  EXPECT_TRUE(renderer_.destroyedMaterials.contains(material.index));
}

// The transition has two phases: two drawn frames until the capture is there, then the wipe. The
// new picture goes in under the overlay at the moment the overlay starts to show the capture, so
// the change itself is not seen.
TEST_F(BackgroundTest, ShowWaitsForTwoDrawnFramesThenWipesOverItsTime) {
  int done = 0;
  Bg().Show("bg_station", std::nullopt, 0.5f, [&] { ++done; }, false);
  DrawnFrames(loop_, 1);
  EXPECT_FALSE(Bg().overlay().Enabled());
  EXPECT_EQ(Bg().BackgroundName(), "");  // nothing changes before the capture
  DrawnFrames(loop_, 1);
  EXPECT_TRUE(Bg().overlay().Enabled());
  EXPECT_EQ(Bg().overlay().Range(), 1.0f);
  EXPECT_EQ(Bg().BackgroundName(), "bg_station");
  EXPECT_TRUE(Bg().overlay().MainTexture().id.Valid());
  // Half of the 0.5 s wipe takes 15 frames, so a frame is about 1/60 s and the whole wipe about
  // 30.
  DrawnFrames(loop_, 15);
  EXPECT_GT(Bg().overlay().Range(), 0.4f);
  EXPECT_LT(Bg().overlay().Range(), 0.6f);
  // The material's value runs opposite to the overlay's: when the overlay is at 0.6, the material
  // holds 0.4.
  EXPECT_NEAR(renderer_.Float(Bg().overlay().CutoutMaterial(), "_Range"), 1.0f - Bg().overlay().Range(), 1e-6f);
  DrawnFrames(loop_, 16);  // the last value, at 0.5 s
  EXPECT_EQ(done, 0);
  // Completion comes one frame after the last value, and the further frames below must not call it
  // a second time.
  DrawnFrames(loop_, 1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Bg().overlay().Enabled());
  EXPECT_EQ(Bg().overlay().Range(), 0.0f);
  DrawnFrames(loop_, 10);
  EXPECT_EQ(done, 1);
}

// Times that are not positive skip the wipe but still wait for the capture. NaN is listed because
// every ordered comparison with it is false, so a plain test for time <= 0 would let it through
// into the wipe.
TEST_F(BackgroundTest, NoTimeCompletesAtTheCapture) {
  for (const float time : {0.0f, -3.0f, std::nanf("")}) {
    int done = 0;
    Bg().Show("bg_station", std::nullopt, time, [&] { ++done; }, false);
    DrawnFrames(loop_, 1);
    EXPECT_EQ(done, 0) << time;
    DrawnFrames(loop_, 1);
    EXPECT_EQ(done, 1) << time;
    EXPECT_FALSE(Bg().overlay().Enabled()) << time;
    EXPECT_FALSE(Bg().InTransition()) << time;
  }
}

TEST_F(BackgroundTest, PicturesColoursAndUnknownNames) {
  struct Case {
    const char* name;
    bool picture;
    Engine::Vector2 size;
    std::optional<Engine::Color> fill;
  };
  // The cases run in order on one controller, so pictures and colours replace each other and
  // leftovers of the previous case would show. An unknown name falls back to white, yet is still
  // kept as the background's name.
  const Case cases[] = {{"bg_wide", true, {2000, 720}, std::nullopt},
                        {"#FF0000", false, {1280, 720}, Engine::Color{1, 0, 0, 1}},
                        {"navy", false, {1280, 720}, Engine::Color{0, 0, 128.0f / 255, 1}},
                        {"bg_station", true, {1280, 720}, std::nullopt},
                        {"no_such_picture", false, {1280, 720}, Engine::Color{1, 1, 1, 1}}};
  for (const Case& c : cases) {
    Engine::Log::Capture log;
    Bg().Show(c.name, std::nullopt, 0, {}, false);
    DrawnFrames(loop_, 2);
    EXPECT_EQ(Bg().BackgroundName(), c.name);
    EXPECT_EQ(Bg().FillColor(), c.fill) << c.name;
    EXPECT_EQ(nodes_.background.Transform().Size().x, c.size.x) << c.name;
    EXPECT_EQ(nodes_.background.Transform().Size().y, c.size.y) << c.name;
    // The tint stays white for colours too: the fill comes from a texture of that colour, and a
    // tint on top would multiply it.
    EXPECT_EQ(Bg().image().Color(), (Engine::Color{1, 1, 1, 1})) << c.name;
    const Engine::Render::TextureId shown = Bg().image().Texture().id;
    if (c.picture) {
      EXPECT_EQ(shown, pictures_.pictures[c.name].id) << c.name;
    } else {
      EXPECT_EQ(renderer_.solid.at(shown.index), *c.fill) << c.name;
    }
    // The log is captured anew for each case, so a warning from one case cannot satisfy another.
    EXPECT_EQ(log.Contains("no_such_picture"), std::string(c.name) == "no_such_picture") << c.name;
  }
  // Each colour's texture went when the next picture came; the last capture is the one kept.
  EXPECT_EQ(renderer_.badDestroys, 0);
  int liveColours = 0;
  for (const auto& [index, colour] : renderer_.solid) liveColours += renderer_.live.contains(index) ? 1 : 0;
  EXPECT_EQ(liveColours, 1);
}

// A capture is a stage-sized texture: it lives while its transition shows it, and no longer.
TEST_F(BackgroundTest, ACaptureLivesOnlyWhileItsTransitionRuns) {
  // Captures are told apart by their width of 1280. Pictures from the table are not in the
  // renderer's live set; otherwise bg_station, just as wide, would spoil the count of 0 below.
  const auto liveCaptures = [this] {
    int live = 0;  // the overlay's grey mask is one texel
    for (const std::uint32_t index : renderer_.live) live += renderer_.sizes[index].width == 1280 ? 1 : 0;
    return live;
  };
  // Repeating the transition exposes a leak: with captures left behind, the count would climb with
  // each round and not return to 0.
  for (int i = 0; i < 5; ++i) {
    Bg().Show("bg_station", std::nullopt, 0.5f, {}, false);
    DrawnFrames(loop_, 3);
    EXPECT_EQ(liveCaptures(), 1) << i;
    EXPECT_TRUE(Bg().overlay().MainTexture().id.Valid()) << i;
    DrawnFrames(loop_, 40);
    EXPECT_EQ(liveCaptures(), 0) << i;
    EXPECT_FALSE(Bg().overlay().MainTexture().id.Valid()) << i;
  }
  EXPECT_EQ(renderer_.badDestroys, 0);
}

// A mask that cannot be found must not stop the transition: the overlay's grey texture takes its
// place and the missing name is logged.
TEST_F(BackgroundTest, MasksAndTheGreyStandIn) {
  const Engine::Render::MaterialId cutout = Bg().overlay().CutoutMaterial();
  Bg().Show("bg_station", std::string("mask_wipe"), 0.2f, {}, false);
  DrawnFrames(loop_, 2);
  EXPECT_EQ(renderer_.Texture(cutout, "_MaskTex"), pictures_.pictures["mask_wipe"].id);
  // The 0.2 s wipe takes about 12 frames, so it is over before the next one starts.
  DrawnFrames(loop_, 20);
  Engine::Log::Capture log;
  Bg().Show("bg_station", std::string("no_mask"), 0.2f, {}, false);
  DrawnFrames(loop_, 2);
  EXPECT_EQ(renderer_.Texture(cutout, "_MaskTex"), Bg().overlay().Gray().id);
  EXPECT_EQ(Bg().overlay().Gray().size.width, 1280);
  EXPECT_TRUE(log.Contains("no_mask"));
}

// The sprites are cleared at the capture and not at the call, so they are still in the captured
// picture and vanish with the wipe. Without the last argument they are left alone, as the second
// Show proves.
TEST_F(BackgroundTest, ANewSceneClearsTheSpritesUnderTheOverlay) {
  Bg().Show("bg_station", std::nullopt, 0.1f, {}, true);
  DrawnFrames(loop_, 1);
  EXPECT_EQ(clears_, 0);
  DrawnFrames(loop_, 1);
  EXPECT_EQ(clears_, 1);
  EXPECT_TRUE(Bg().overlay().Enabled());
  DrawnFrames(loop_, 10);
  Bg().Show("bg_station", std::nullopt, 0, {}, false);
  DrawnFrames(loop_, 2);
  EXPECT_EQ(clears_, 1);
}

// The shake has to be running before the erase starts, because the test is about who ends it. At
// the capture the picture is dropped, both images turn black and the shake goes on; once the 0.1 s
// wipe is over the shake ends too, and the sprite layer is back at 0.
TEST_F(BackgroundTest, EraseLeavesBlackAndEndsTheShakeAtTheEnd) {
  Bg().Show("bg_station", std::nullopt, 0, {}, false);
  DrawnFrames(loop_, 2);
  int done = 0;
  Bg().Quake(10, 0, -1, true, {});
  Bg().Erase(std::nullopt, 0.1f, [&] { ++done; }, true);
  DrawnFrames(loop_, 2);
  EXPECT_TRUE(Bg().quake().Image().Enabled());  // still shaking under the overlay, showing the black
  EXPECT_FALSE(nodes_.quake.GetComponent<Engine::UI::RawImage>()->Texture().id.Valid());
  EXPECT_EQ(nodes_.quake.GetComponent<Engine::UI::RawImage>()->Color(), (Engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(Bg().image().Color(), (Engine::Color{0, 0, 0, 1}));
  EXPECT_FALSE(Bg().image().Texture().id.Valid());
  EXPECT_EQ(Bg().BackgroundName(), "");
  EXPECT_EQ(clears_, 1);
  DrawnFrames(loop_, 10);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Bg().quake().Image().Enabled());
  EXPECT_EQ(SpriteLayer().x, 0.0f);
}

TEST_F(BackgroundTest, InitResetsTheStage) {
  Bg().Show("bg_station", std::nullopt, 0, {}, false);
  DrawnFrames(loop_, 2);
  Bg().Quake(10, 4, -1, true, {});
  DrawnFrames(loop_, 3);
  // No frames are run after this call, so the reset has to take effect at once, without a capture.
  // The single clear comes from here, as the Show above did not ask for one.
  Bg().Init();
  EXPECT_EQ(clears_, 1);
  EXPECT_FALSE(Bg().image().Texture().id.Valid());
  EXPECT_EQ(Bg().image().Color(), (Engine::Color{0, 0, 0, 1}));
  EXPECT_TRUE(Bg().image().Enabled());
  EXPECT_FALSE(Bg().quake().Image().Enabled());
  EXPECT_EQ(SpriteLayer().x, 0.0f);
  EXPECT_EQ(SpriteLayer().y, 0.0f);
}

TEST_F(BackgroundTest, ACancelledTransitionChangesNothing) {
  int done = 0;
  Engine::Rx::Subscription handle = Bg().Show("bg_station", std::nullopt, 0.5f, [&] { ++done; }, true);
  DrawnFrames(loop_, 1);
  // Disposed after the first of the two frames, while the capture is still awaited. The picture,
  // the clearing of sprites and the completion all hang on that capture, so none of them may
  // happen in the 40 frames that follow.
  handle.Dispose();
  DrawnFrames(loop_, 40);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(clears_, 0);
  EXPECT_EQ(Bg().BackgroundName(), "");
  EXPECT_FALSE(Bg().InTransition());
}

TEST_F(BackgroundTest, WithoutARendererTheTimingIsTheSame) {
  // Renderer and capture are taken away before the controller is rebuilt. The two-frame wait must
  // still hold without them, so that callers see the same order of events.
  context_.renderer = nullptr;
  context_.capture = nullptr;
  Make();
  int done = 0;
  Bg().Show("#00FF00", std::nullopt, 0, [&] { ++done; }, false);
  DrawnFrames(loop_, 1);
  EXPECT_EQ(done, 0);
  DrawnFrames(loop_, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Bg().FillColor(), (Engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(Bg().StageMaterial().IsDefault());
}

}  // namespace
}  // namespace ADV::Stage
