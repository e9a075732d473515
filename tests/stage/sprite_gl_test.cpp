// The sprite shader as drawn by the GL renderer: layers stacked, a cross-fade half done, and
// sprites placed and scaled by their depth.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/loop/frame_loop.h"
#include "engine/render_gl/gl_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "stage/bustshot_manager.h"
#include "tween/stage_coordinates.h"

namespace ADV::Stage {
namespace {

using TestSupport::Rgba;
using Names = BustshotController::Names;
using Placement = BustshotController::Placement;

// Pictures made on the GPU from a pixel function (straight alpha, premultiplied on upload).
class GlTextures final : public Engine::UI::ITextureProvider {
 public:
  // Keeps only a reference, so the renderer must outlive this provider.
  explicit GlTextures(Engine::Render::IRenderer& renderer) : renderer_(renderer) {}
  // Calls pixel row by row from y = 0, four bytes a pixel, which is the layout the upload takes.
  // Channels are cut down to a byte, so they must lie in 0..255. Adding a name again makes later
  // lookups find the new picture.
  void Add(const std::string& name, int width, int height, const std::function<Rgba(int, int)>& pixel) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgba c = pixel(x, y);
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                 static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
      }
    }
    const auto id = renderer_.CreateTexture(width, height, rgba, false);
    pictures_[name] = {id, {width, height}};
  }
  Engine::UI::TextureLookup Find(std::string_view name) override {
    const auto it = pictures_.find(std::string(name));
    if (it == pictures_.end()) return {};
    return {it->second, true};
  }

 private:
  Engine::Render::IRenderer& renderer_;
  std::map<std::string, Engine::UI::TextureRef> pictures_;
};

// A white stage with a sprite layer, drawn by the real GL renderer. Frames moves time on without
// drawing and Draw takes a picture without moving time, so a test can stop a fade at a chosen
// frame and look at it.
class SpriteGlTest : public TestSupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The base set-up can skip the test; then nothing below may run, as it all builds on
    // Renderer().
    if (IsSkipped()) return;
    textures_ = std::make_unique<GlTextures>(Renderer());
    Engine::UI::Node& stage = canvas_.Root().CreateChild("Stage");
    stage.Transform().AnchorMin({0, 0});
    stage.Transform().AnchorMax({1, 1});
    stage.AddComponent<Engine::UI::Image>().Color({1, 1, 1, 1});  // white: a dark fringe would show
    Engine::UI::Node& layer = stage.CreateChild("Bustshots");
    layer.Transform().AnchorMin({0, 0});
    layer.Transform().AnchorMax({1, 1});
    StageContext context;
    context.loop = &loop_;
    context.renderer = &Renderer();
    context.textures = textures_.get();
    context.materials = &materials_;
    // A pool of 2 bustshots and 3 sprites. GetSprite counts through the pool from 0, and the five
    // materials expected in the last test follow from these two numbers.
    manager_ = std::make_unique<BustshotManager>(layer, context, BustshotResources(textures_.get()),
                                                 BustshotManager::Configuration{2, 3, 1.0f});
  }
  void TearDown() override {
    // The manager works with the renderer through its context, so it has to go before the base
    // class tears the renderer down.
    manager_.reset();
    GlTest::TearDown();
  }
  // The list starts empty on each call, so a picture holds just what the canvas shows at that
  // moment.
  std::vector<std::uint8_t> Draw() {
    Engine::Render::DrawList list;
    canvas_.Render(list);
    return DrawStage(list);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop_.RunLogicalFrame();
      loop_.EndFrame();
    }
  }
  static Rgba Solid(int r, int g, int b, int a = 255) { return {r, g, b, a}; }

  Engine::FrameLoop loop_;
  Engine::UI::Canvas canvas_;
  std::unique_ptr<GlTextures> textures_;
  std::vector<Engine::Render::MaterialId> materials_;
  std::unique_ptr<BustshotManager> manager_;
};

TEST_F(SpriteGlTest, LayersStackWithTheBodyAtTheBottom) {
  textures_->Add("body", 200, 200, [](int, int) { return Solid(255, 0, 0); });
  textures_->Add("face", 200, 200, [](int x, int) { return x < 100 ? Solid(0, 0, 255) : Solid(0, 0, 0, 0); });
  textures_->Add("extra", 200, 200, [](int, int y) { return y < 50 ? Solid(0, 255, 0) : Solid(0, 0, 0, 0); });
  BustshotController& s = *manager_->GetSprite(0);
  // No frame runs between Show and Draw, so with a fade time of 0 the sprite must be complete as
  // soon as Show returns.
  s.Show(Names{"body", "face", "extra"}, Placement{}, 0.0f, false, {}, 0, 1.0f);
  const auto pixels = Draw();
  // The sprite is centred on the stage: 540..740 by 260..460.
  EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, 700, 400), Solid(255, 0, 0)));
  // Stage x 560 is column 20 of the picture, in the blue half of the face, and y 400 is row 140,
  // below the green strip.
  EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, 560, 400), Solid(0, 0, 255)));
  // Stage y 270 is row 10 of the picture, where body, face and extra are all opaque: green shows
  // that the extra layer is on top.
  EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, 560, 270), Solid(0, 255, 0)));
  // 520 lies 20 pixels left of the sprite, so the white stage must show unchanged.
  EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, 520, 400), Solid(255, 255, 255)));
}

TEST_F(SpriteGlTest, AHalfDoneCrossFadeMixesColourAndCoverageWithoutADarkFringe) {
  // Left half: red becomes blue. Right half: a soft white edge (alpha 128) fades to nothing.
  textures_->Add("before", 200, 200, [](int x, int) { return x < 100 ? Solid(255, 0, 0) : Solid(255, 255, 255, 128); });
  textures_->Add("after", 200, 200, [](int x, int) { return x < 100 ? Solid(0, 0, 255) : Solid(0, 0, 0, 0); });
  textures_->Add("clear", 200, 200, [](int, int) { return Solid(0, 0, 0, 0); });
  // The body itself, and an expression over an empty body.
  const std::vector<std::pair<Names, Names>> changes = {{{"before"}, {"after"}},
                                                        {{"clear", "before"}, {"clear", "after"}}};
  // Each change gets its own sprite from the pool. Both stand in the middle of the stage, so the
  // first is hidden at the end of its round to keep it out of the second one's picture.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    BustshotController& s = *manager_->GetSprite(static_cast<int>(i));
    s.Show(changes[i].first, Placement{}, 0.0f, false, {}, 0, 1.0f);
    s.SetLayers(changes[i].second, 1.0f, 0, 1);
    Frames(31);  // 0.5 s into the fade: the sigmoid's middle
    const auto pixels = Draw();
    // Halfway, red and blue each give about 128 and green stays 0, as both pictures are opaque
    // here. Drawing them as two half-transparent layers would cover only 1 - 0.5 * 0.5 = 0.75 and
    // let the white stage through as a green of about 64. The tolerance of 12 allows for a frame
    // beside the exact middle.
    EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, 590, 360), Solid(128, 0, 128), 12)) << i;
    // White over white stays white at every step of the fade.
    EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, 690, 360), Solid(255, 255, 255), 2)) << i;
    // 71 frames in all, more than the 60 that the fade of 1 s needs.
    Frames(40);
    const auto done = Draw();
    EXPECT_TRUE(TestSupport::Near(StagePixel(done, 590, 360), Solid(0, 0, 255))) << i;
    s.Hide(true);
  }
}

TEST_F(SpriteGlTest, SpritesAtDepthArePlacedAndScaledByThePerspective) {
  // Black on the white stage, so each edge can be found by probing on both sides of it.
  textures_->Add("square", 100, 100, [](int, int) { return Solid(0, 0, 0); });
  struct Case {
    int x, y, z;
  };
  const Case cases[] = {{-200, 0, -500}, {0, 100, 0}, {400, -100, 500}};
  for (int i = 0; i < 3; ++i) {
    Placement at;
    at.ix = cases[i].x;
    at.iy = cases[i].y;
    at.iz = cases[i].z;
    at.isSetX = at.isSetY = at.isSetZ = true;
    manager_->GetSprite(i)->Show(Names{"square"}, at, 0.0f, false, {}, 0, 1.0f);
  }
  const auto pixels = Draw();
  for (const Case& c : cases) {
    // One scale acts on both the distance from the stage's centre and the size. If it were 0.5,
    // the sprite at x = -200 would be centred on 640 - 100 = 540 and reach 25 pixels to each side
    // instead of 50.
    const float s = StageCoordinates::ScaleForDepth(c.z).x;
    const int cx = static_cast<int>(640.0f + s * static_cast<float>(c.x));
    // Stage pixels count downwards, so a positive y puts the sprite below the middle.
    const int cy = static_cast<int>(360.0f + s * static_cast<float>(c.y));
    const int half = static_cast<int>(50.0f * s);
    // The probes lie 2 pixels beyond the edges. These bounds keep them on the 1280 x 720 stage: cx
    // + half is at most 1276, so the outer probe is at most at column 1278.
    ASSERT_TRUE(cx - half > 2 && cx + half < 1277 && cy - half > 2 && cy + half < 717) << "probe off the stage";
    // Probing 2 pixels inside and outside the right and top edges pins down place and scale
    // together, and leaves slack for the cutting to whole pixels above.
    EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, cx + half - 2, cy), Solid(0, 0, 0))) << c.z;
    EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, cx + half + 2, cy), Solid(255, 255, 255))) << c.z;
    EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, cx, cy - half + 2), Solid(0, 0, 0))) << c.z;
    EXPECT_TRUE(TestSupport::Near(StagePixel(pixels, cx, cy - half - 2), Solid(255, 255, 255))) << c.z;
  }
}

TEST_F(SpriteGlTest, TheFilmsMonochromeAndNegativeLooksReachEverySprite) {
  textures_->Add("body", 200, 200, [](int, int) { return Solid(255, 0, 0); });
  manager_->GetSprite(0)->Show(Names{"body"}, Placement{}, 0.0f, false, {}, 0, 1.0f);
  // One material for each of the 2 + 3 pooled sprites, though only one has been shown: the looks
  // must be set on all of them.
  ASSERT_EQ(materials_.size(), 5u);
  for (const auto material : materials_) Renderer().SetFloat(material, "_negative", 1.0f);
  // Each channel becomes 255 minus itself, so red (255, 0, 0) turns to cyan.
  EXPECT_TRUE(TestSupport::Near(StagePixel(Draw(), 640, 360), Solid(0, 255, 255)));
  for (const auto material : materials_) {
    // The negative look goes back to 0 first; otherwise the next picture would show both looks at
    // once.
    Renderer().SetFloat(material, "_negative", 0.0f);
    Renderer().SetFloat(material, "_gray", 1.0f);
  }
  // Grey is weighted by brightness and is no plain average: red counts for about 0.299, and 255 *
  // 0.299 is 76, where an average would give 85.
  EXPECT_TRUE(TestSupport::Near(StagePixel(Draw(), 640, 360), Solid(76, 76, 76)));
}

}  // namespace
}  // namespace ADV::Stage
