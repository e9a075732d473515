// The stage drawn for real: a background change wiped through a gradient mask from the captured
// frame, and the monochrome film greying the background, on the GL renderer, headless.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/render_gl/gl_test_support.h"
#include "stage_fakes.h"
#include "engine/ui/canvas.h"
#include "stage/capture_rect.h"
#include "stage/frame_end_capture.h"
#include "stage/scene_manager.h"

namespace ADV::Stage {
namespace {

using namespace TestSupport;

// Runs a whole SceneManager on a GL renderer and judges it by single pixels. SceneDrawn puts the
// loop, canvas, pictures, capture and material list into one StageContext, and the scene built
// from it works on those same objects. A test asks a controller for a change, lets Frames run and
// draw the loop, and probes the pixels that Frames returns. WideSceneDrawn repeats the set-up in a
// wider window, to compare the captured picture with the part of the window that shows the stage.
class NamedTextures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureLookup Find(std::string_view name) override {
    const auto it = textures.find(std::string(name));
    if (it == textures.end()) return {{}, false};
    return {it->second, true};
  }
  std::map<std::string, Engine::UI::TextureRef> textures;
};

class SceneDrawn : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    Build();
  }
  void Build() {
    // With no renderer nothing is built and scene_ stays null, which the reset in TearDown
    // accepts.
    if (renderer_ == nullptr) return;
    std::vector<std::uint8_t> gradient;
    for (int x = 0; x < 256; ++x) gradient.insert(gradient.end(), {std::uint8_t(x), std::uint8_t(x), std::uint8_t(x), 255});
    // Bright at the left: the wipe opens from the left.
    std::vector<std::uint8_t> fromLeft(gradient.rbegin(), gradient.rend());
    // Reversing the bytes turned the pixels round but also the channels inside each, so alpha now
    // comes first: the second pixel reads 255, 254, 254, 254. Swapping bytes 0 and 3 makes it 254,
    // 254, 254, 255 again; the middle two are the same grey and can stay.
    for (std::size_t i = 0; i < fromLeft.size(); i += 4) std::swap(fromLeft[i], fromLeft[i + 3]);
    pictures_.textures["mask_from_left"] = {Renderer().CreateTexture(256, 1, fromLeft), {256, 1}};
    Engine::UI::Node& stage = Testing::BuildStageNodes(canvas_.Root());
    capture_ = std::make_unique<FrameEndCapture>(loop_, [this] { return Renderer().CaptureFrame(); });
    StageContext context;
    context.loop = &loop_;
    context.renderer = &Renderer();
    context.textures = &pictures_;
    context.capture = capture_.get();
    context.materials = &materials_;
    scene_ = std::make_unique<SceneManager>(stage, context);
  }
  void TearDown() override {
    // The scene was built on nodes that the canvas owns, so it goes before them. After the next
    // line canvas_ refers to nothing and must not be drawn.
    scene_.reset();
    canvasOwner_.reset();
    GlTest::TearDown();
  }
  // Runs and draws `count` frames and returns the stage as the last one left it. The draw sits
  // between the logical frame and EndFrame because a capture grabs at the end of a frame and needs
  // the finished picture by then.
  std::vector<std::uint8_t> Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop_.RunLogicalFrame();
      Engine::Render::DrawList list;
      canvas_.Render(list);
      Renderer().Draw(list);
      loop_.EndFrame();
    }
    return Renderer().ReadStagePixels();
  }

  Engine::FrameLoop loop_;
  // Made per test and dropped before the renderer: the overlay's material lives in it.
  std::unique_ptr<Engine::UI::Canvas> canvasOwner_ = std::make_unique<Engine::UI::Canvas>();
  // Bound to what canvasOwner_ points at, so it has to be declared after it.
  Engine::UI::Canvas& canvas_ = *canvasOwner_;
  NamedTextures pictures_;
  std::vector<Engine::Render::MaterialId> materials_;
  std::unique_ptr<FrameEndCapture> capture_;
  std::unique_ptr<SceneManager> scene_;
};

TEST_F(SceneDrawn, ABackgroundChangeWipesThroughItsMask) {
  BackgroundController& background = scene_->backgroundController();
  background.Show("#0000FF", std::nullopt, 0, {}, false);
  Frames(4);
  bool done = false;
  background.Show("#FF0000", std::string("mask_from_left"), 1.0f, [&] { done = true; }, false);
  std::vector<std::uint8_t> pixels = Frames(2);  // the capture: still all blue
  EXPECT_TRUE(Near(StagePixel(pixels, 64, 360), {0, 0, 255, 255}, 4));
  EXPECT_TRUE(Near(StagePixel(pixels, 1216, 360), {0, 0, 255, 255}, 4));
  // 31 frames at 60 a second are about half of the one-second wipe. Column 64 falls near mask
  // column 12, where the grey is about 242, and has changed already; column 1216 falls near 243,
  // where it is about 12, and has not.
  pixels = Frames(31);  // half way
  EXPECT_TRUE(Near(StagePixel(pixels, 64, 360), {255, 0, 0, 255}, 6));
  EXPECT_TRUE(Near(StagePixel(pixels, 1216, 360), {0, 0, 255, 255}, 6));
  pixels = Frames(31);
  EXPECT_TRUE(done);
  EXPECT_TRUE(Near(StagePixel(pixels, 64, 360), {255, 0, 0, 255}, 4));
  EXPECT_TRUE(Near(StagePixel(pixels, 1216, 360), {255, 0, 0, 255}, 4));
}

TEST_F(SceneDrawn, AMonochromeFilmGreysTheBackground) {
  scene_->backgroundController().Show("#FF0000", std::nullopt, 0, {}, false);
  Frames(4);
  scene_->filmController().SetFilm({1, 1, 1, 1}, 0, FilmController::FilmMode::Monochrome, {});
  std::vector<std::uint8_t> pixels = Frames(1);
  // Grey takes red at its luma weight: 0.299 x 255 is about 76.
  EXPECT_TRUE(Near(StagePixel(pixels, 640, 360), {76, 76, 76, 255}, 3));
  scene_->filmController().Erase(0, {});
  pixels = Frames(1);
  EXPECT_TRUE(Near(StagePixel(pixels, 640, 360), {255, 0, 0, 255}, 3));
}

// A window wider than 16:9 shows the stage between bars; what a transition captures is the stage
// itself, the window's centred 16:9 part, never the bars.
class WideSceneDrawn : public SceneDrawn {
 protected:
  // Stands in for the base SetUp instead of calling it, so that the scene is built once, after the
  // window has its size.
  void SetUp() override {
    Open(2400, 1080);
    if (renderer_ == nullptr) return;
    Renderer().SetWindowSize(2400, 1080);
    Build();
  }
};

TEST_F(WideSceneDrawn, TheCaptureIsTheWindowsMiddleSixteenByNine) {
  scene_->backgroundController().Show("#FF0000", std::nullopt, 0, {}, false);
  Frames(4);
  Renderer().Present();
  const std::vector<std::uint8_t> window = Renderer().ReadWindowPixels();
  // 1080 rows at 16:9 are 1920 columns, which leaves (2400 - 1920) / 2 = 240 for each bar. The
  // probes below lie two or three pixels to either side of both borders, at columns 238, 242, 2157
  // and 2161.
  const Engine::Render::RectI rect = CaptureRect(2400, 1080);
  ASSERT_EQ(rect.x, 240);
  EXPECT_TRUE(Near(PixelAt(window, 2400, rect.x - 2, 540), {0, 0, 0, 255}, 2)) << "the bar left of it";
  EXPECT_TRUE(Near(PixelAt(window, 2400, rect.x + 2, 540), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(Near(PixelAt(window, 2400, rect.x + rect.width - 3, 540), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(Near(PixelAt(window, 2400, rect.x + rect.width + 1, 540), {0, 0, 0, 255}, 2)) << "the bar right of it";

  const TextureId captured = Renderer().CaptureFrame();
  ASSERT_EQ(Renderer().Size(captured).width, 1280);
  const std::vector<std::uint8_t> pixels = Renderer().ReadTexturePixels(captured);
  // The outermost columns are the ones to turn black if a bar got into the capture.
  for (const int x : {0, 640, 1279}) {
    EXPECT_TRUE(Near(PixelAt(pixels, 1280, x, 360), {255, 0, 0, 255}, 2)) << "captured column " << x;
  }
}

}  // namespace
}  // namespace ADV::Stage
