// Pixels of drawn lists on a real (headless) GL context: colours, textures, premultiplied
// blending, clips, rotated corners, render targets, captures, and refused textures.
#include "engine/render_gl/gl_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "gl_test_support.h"

namespace {

using namespace TestSupport;
using Engine::Render::RectI;

// Draws small lists on a headless context and compares single pixels with values worked out by
// hand. A typical test fills a DrawList and hands it to DrawStage, which marks everything damaged,
// draws, and reads back the 1280 x 720 stage; Near then allows two steps of rounding per channel.
// Tests of targets, captures and uploads read the texture itself with ReadTexturePixels. Tests
// that draw into a target call Draw directly, so they must declare the damage themselves. Tests of
// refused calls open a log capture before the call, then check that a message arrived and that
// nothing else changed.
class GlDrawing : public GlTest {};

// A quad covers its left and top edge but not its right and bottom one: red fills x 100 to 299 and
// y 50 to 149. The probes sit on both sides of those limits, so a shift of one pixel fails.
TEST_F(GlDrawing, SolidQuadsCoverExactlyTheirPixels) {
  DrawList list;
  list.Add(RectQuad({100, 50, 200, 100}, kRed));
  list.Add(RectQuad({250, 100, 100, 100}, kGreen.WithAlpha(1)));
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 100, 50), {255, 0, 0, 255}));       // first pixel of the red quad
  EXPECT_TRUE(Near(StagePixel(pixels, 249, 149), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 299, 149), {0, 255, 0, 255}));     // green drawn over red
  EXPECT_TRUE(Near(StagePixel(pixels, 99, 50), {0, 0, 0, 255}));         // left of it: the black stage
  EXPECT_TRUE(Near(StagePixel(pixels, 100, 49), {0, 0, 0, 255}));        // above it
  EXPECT_TRUE(Near(StagePixel(pixels, 350, 150), {0, 0, 0, 255}));       // just past the green one
  EXPECT_TRUE(Near(StagePixel(pixels, 1279, 719), {0, 0, 0, 255}));
}

// 8 x 8 texels in quadrants of 4 x 4: red, green on top; blue, white below.
std::vector<std::uint8_t> QuadrantTexels() {
  std::vector<std::uint8_t> texels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Integer division picks the quadrant: texel (5, 2) gives 0 * 2 + 1 = 1, green, and (1, 6)
      // gives 1 * 2 + 0 = 2, blue.
      const int quadrant = (y / 4) * 2 + x / 4;
      const std::array<std::array<std::uint8_t, 4>, 4> colors = {
          {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};
      texels.insert(texels.end(), colors[static_cast<std::size_t>(quadrant)].begin(),
                    colors[static_cast<std::size_t>(quadrant)].end());
    }
  }
  return texels;
}

TEST_F(GlDrawing, TexturedQuadShowsTheTextureUprightAndItsUvWindow) {
  const TextureId texture = Renderer().CreateTexture(8, 8, QuadrantTexels());
  ASSERT_TRUE(texture.Valid());
  DrawList list;
  // Eight texels over 200 pixels make 25 pixels a texel. The probes 10 pixels from a border lie
  // outside the outermost texel centres (12.5), so filtering that wrapped round would mix in the
  // opposite side; pure colours need the edge to be clamped.
  list.Add(RectQuad({0, 0, 200, 200}, kWhite, texture));
  Quad window = RectQuad({400, 0, 100, 100}, kWhite, texture);
  // The window is given as origin and size in fractions of the texture, so it covers texels 4 to 7
  // both ways.
  window.uv = RectF{0.5f, 0.5f, 0.5f, 0.5f};  // the white quadrant alone
  list.Add(window);
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 10, 10), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 190, 10), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 10, 190), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 190, 190), {255, 255, 255, 255}));
  // More than half a texel (12.5 pixels here) inside the window, filtering sees white alone.
  EXPECT_TRUE(Near(StagePixel(pixels, 414, 14), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 486, 86), {255, 255, 255, 255}));
}

TEST_F(GlDrawing, TintMultipliesTheTexture) {
  const TextureId texture = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {255, 128, 0, 255}));
  DrawList list;
  // The tint works per channel: green 128 * 0.5 = 64, while blue stays 0 although its tint is 1. A
  // single texel keeps filtering out of the sum.
  list.Add(RectQuad({0, 0, 100, 100}, Color{1, 0.5f, 1, 1}, texture));
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 50, 50), {255, 64, 0, 255}));
}

struct BlendCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and hold just
  // letters, digits or underscores.
  const char* name;
  Color under;
  Color over;
  // Worked out as over * alpha + under * (1 - alpha); the stage's own alpha stays 255 because the
  // quad beneath is opaque.
  Rgba expected;
};

class GlBlending : public GlTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(GlBlending, HalfTransparentQuadOverAnother) {
  DrawList list;
  // Both quads cover the same pixels, so the order of adding decides which one lies beneath.
  list.Add(RectQuad({0, 0, 100, 100}, GetParam().under));
  list.Add(RectQuad({0, 0, 100, 100}, GetParam().over));
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 50, 50), GetParam().expected));
}

// QuarterRedOverWhite, for example: red is 255 * 0.25 + 255 * 0.75 = 255, green and blue are 255 *
// 0.75 = 191. An alpha of 0 must leave the green below exactly as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlBlending,
    testing::Values(BlendCase{"BlueOverRed", kRed, kBlue.WithAlpha(0.5f), {128, 0, 128, 255}},
                    BlendCase{"WhiteOverBlack", Color{0, 0, 0, 1}, kWhite.WithAlpha(0.5f), {128, 128, 128, 255}},
                    BlendCase{"InvisibleOverGreen", kGreen, kRed.WithAlpha(0), {0, 255, 0, 255}},
                    BlendCase{"QuarterRedOverWhite", kWhite, kRed.WithAlpha(0.25f), {255, 191, 191, 255}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GlDrawing, TransparentTexelsNextToOpaqueOnesLeaveNoDarkFringe) {
  // Opaque white beside fully transparent black: straight-alpha filtering would blend the
  // black in and draw a grey seam over the white background.
  const std::vector<std::uint8_t> texels = {255, 255, 255, 255, 0, 0, 0, 0};
  const TextureId texture = Renderer().CreateTexture(2, 1, texels);
  DrawList list;
  list.Add(RectQuad({0, 0, 400, 100}, kWhite));
  list.Add(RectQuad({0, 0, 400, 100}, kWhite, texture));
  const auto pixels = DrawStage(list);
  // The texel centres fall at x 100 and 300, so the mix runs between them; steps of 7 sample it at
  // many different weights.
  for (int x = 0; x < 400; x += 7) {
    EXPECT_TRUE(Near(StagePixel(pixels, x, 50), {255, 255, 255, 255})) << "at x " << x;
  }
}

TEST_F(GlDrawing, ClipRectsCutTheirQuadsOnly) {
  DrawList list;
  Quad clipped = RectQuad({0, 0, 400, 400}, kRed);
  // The clip is in stage pixels and ends like a quad does: x and y 100 to 299 stay, 300 is cut.
  clipped.clip = RectF{100, 100, 200, 200};
  list.Add(clipped);
  Quad other = RectQuad({500, 0, 100, 100}, kGreen);
  other.clip = RectF{500, 0, 50, 50};
  list.Add(other);
  // Lies outside both clips above, so it would vanish if the previous quad's clip were still in
  // force.
  list.Add(RectQuad({700, 0, 10, 10}, kBlue));  // unclipped
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 100, 100), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 299, 299), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 99, 150), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 300, 150), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 150, 300), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 549, 49), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 550, 20), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 705, 5), {0, 0, 255, 255}));
}

TEST_F(GlDrawing, RotatedQuadKeepsItsCornersAndTexture) {
  // 2 x 1 texels, red then green, on a quad turned a quarter clockwise about (300, 300): the
  // image's top left corner is now at the top right.
  const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255};
  const TextureId texture = Renderer().CreateTexture(2, 1, texels);
  Quad quad;
  // Corners follow the image, not the screen: its top left, top right, bottom right, bottom left.
  // The image's top edge therefore runs down the right side from y 200 to 400, red half first.
  quad.corners = {Vector2{400, 200}, Vector2{400, 400}, Vector2{200, 400}, Vector2{200, 200}};
  quad.texture = texture;
  DrawList list;
  list.Add(quad);
  // A diamond: the square turned by 45 degrees about (700, 300), corners 100 from the centre.
  Quad diamond;
  // A point is inside when its distances from the centre in x and y add up to less than 100: (700,
  // 205) gives about 95, (610, 210) about 179.
  diamond.corners = {Vector2{700, 200}, Vector2{800, 300}, Vector2{700, 400}, Vector2{600, 300}};
  diamond.color = kBlue;
  list.Add(diamond);
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 300, 210), {255, 0, 0, 255}));  // first texel along the top
  EXPECT_TRUE(Near(StagePixel(pixels, 300, 390), {0, 255, 0, 255}));  // second one at the bottom
  EXPECT_TRUE(Near(StagePixel(pixels, 700, 300), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 700, 205), {0, 0, 255, 255}));  // just inside the top vertex
  EXPECT_TRUE(Near(StagePixel(pixels, 795, 300), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 610, 210), {0, 0, 0, 255}));    // corner of the bounding box
  EXPECT_TRUE(Near(StagePixel(pixels, 790, 390), {0, 0, 0, 255}));
}

TEST_F(GlDrawing, RenderTargetIsDrawnAsATextureTheRightWayUp) {
  const TextureId target = Renderer().CreateRenderTarget(64, 32);
  ASSERT_TRUE(target.Valid());
  DrawList inner;
  inner.Add(RectQuad({0, 0, 32, 16}, kRed));              // top left quarter, in target pixels
  inner.Add(RectQuad({32, 16, 32, 16}, kGreen.WithAlpha(0.5f)));
  // Draw is called here without DrawStage, so the list has to declare its own damage.
  inner.DamageAll();
  Renderer().Draw(inner, target);
  const auto targetPixels = Renderer().ReadTexturePixels(target);
  EXPECT_TRUE(Near(PixelAt(targetPixels, 64, 1, 1), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(targetPixels, 64, 60, 1), {0, 0, 0, 0}));  // a target starts transparent
  // The target holds premultiplied colour: green at half alpha over nothing is stored as 128 with
  // alpha 128.
  EXPECT_TRUE(Near(PixelAt(targetPixels, 64, 60, 30), {0, 128, 0, 128}));

  DrawList outer;
  outer.Add(RectQuad({0, 0, 1280, 720}, kBlue));
  // The target is enlarged ten times from (100, 100), so stage pixel (700, 400) shows target pixel
  // (60, 30).
  outer.Add(RectQuad({100, 100, 640, 320}, kWhite, target));
  const auto pixels = DrawStage(outer);
  EXPECT_TRUE(Near(StagePixel(pixels, 110, 110), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 700, 110), {0, 0, 255, 255}));  // transparent: blue shows through
  // The stored 128 of green is added as it is, and blue keeps 255 * 0.5 = 128. Multiplying by
  // alpha a second time would leave green at 64.
  EXPECT_TRUE(Near(StagePixel(pixels, 700, 400), {0, 128, 128, 255}));  // half green over blue
}

TEST_F(GlDrawing, ListSamplingItsOwnTargetShowsMagentaInstead) {
  const TextureId target = Renderer().CreateRenderTarget(16, 16);
  Engine::Log::Capture log;
  DrawList list;
  list.Add(RectQuad({0, 0, 16, 16}, kWhite, target));
  list.DamageAll();
  Renderer().Draw(list, target);
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadTexturePixels(target), 16, 8, 8), {255, 0, 255, 255}));
  EXPECT_TRUE(log.Contains("samples that target"));
}

// Each capture adds a texture, which may move the renderer's table of them: the stage must be
// found again after that (the sanitizer build sees a stale one at once).
TEST_F(GlDrawing, CapturesInARowEachHoldTheStage) {
  DrawList list;
  list.Add(RectQuad({0, 0, 1280, 720}, kRed));
  DrawStage(list);
  std::vector<TextureId> captures;
  // The handles are gathered first and read afterwards, so an early capture damaged by a later one
  // would show too.
  for (int i = 0; i < 40; ++i) captures.push_back(Renderer().CaptureFrame());
  for (const TextureId capture : captures) {
    ASSERT_TRUE(capture.Valid());
    EXPECT_TRUE(Near(PixelAt(Renderer().ReadTexturePixels(capture), 1280, 640, 360), {255, 0, 0, 255}));
  }
  for (const TextureId capture : captures) Renderer().DestroyTexture(capture);
}

TEST_F(GlDrawing, CaptureFrameCopiesTheStageIntoAnRgbTexture) {
  DrawList list;
  // Chosen to land on whole bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
  list.Add(RectQuad({0, 0, 1280, 720}, Color{0.2f, 0.4f, 0.6f, 1}));
  list.Add(RectQuad({0, 0, 10, 10}, kRed));
  DrawStage(list);
  const TextureId capture = Renderer().CaptureFrame();
  ASSERT_TRUE(capture.Valid());
  EXPECT_EQ(Renderer().Size(capture).width, 1280);
  EXPECT_EQ(Renderer().Size(capture).height, 720);
  const auto pixels = Renderer().ReadTexturePixels(capture);
  // The small red square marks the top left corner, so a capture stored upside down fails here.
  EXPECT_TRUE(Near(PixelAt(pixels, 1280, 5, 5), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(pixels, 1280, 640, 360), {51, 102, 153, 255}));

  // The capture is an ordinary texture from now on: drawn back, half transparent, over white.
  DrawList replay;
  replay.Add(RectQuad({0, 0, 1280, 720}, kWhite));
  replay.Add(RectQuad({0, 0, 1280, 720}, kWhite.WithAlpha(0.5f), capture));
  const auto redrawn = DrawStage(replay);
  // Red over white at half alpha: red stays 255, green and blue are 255 * 0.5 = 128. This holds
  // only if the capture samples as opaque.
  EXPECT_TRUE(Near(StagePixel(redrawn, 5, 5), {255, 128, 128, 255}));
}

TEST_F(GlDrawing, SolidTextureAndStraightAlphaUploadArePremultiplied) {
  const TextureId solid = Renderer().CreateSolidTexture(Color{1, 0, 0, 0.5f});
  const TextureId uploaded = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {255, 255, 0, 128}));
  // The last argument says the texels are premultiplied already, so 100 must stay 100; multiplied
  // again it would be about 50. Hence the tolerance of 0 below.
  const TextureId asIs = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {100, 0, 0, 128}), true);
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadTexturePixels(solid), 1, 0, 0), {128, 0, 0, 128}));
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadTexturePixels(uploaded), 1, 0, 0), {128, 128, 0, 128}));
  EXPECT_TRUE(Near(PixelAt(Renderer().ReadTexturePixels(asIs), 1, 0, 0), {100, 0, 0, 128}, 0));
}

TEST_F(GlDrawing, UpdateTextureReplacesARegion) {
  const TextureId texture = Renderer().CreateTexture(4, 4, SolidPixels(4, 4, {0, 0, 255, 255}));
  // The region covers x 2 to 3 and y 1 to 2; the probes below take one texel inside it, one to its
  // left and one above.
  Renderer().UpdateTexture(texture, RectI{2, 1, 2, 2}, SolidPixels(2, 2, {255, 0, 0, 255}));
  const auto pixels = Renderer().ReadTexturePixels(texture);
  EXPECT_TRUE(Near(PixelAt(pixels, 4, 3, 2), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(pixels, 4, 1, 2), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(pixels, 4, 3, 0), {0, 0, 255, 255}));
}

struct RefusedUpdate {
  const char* name;
  RectI region;
  // Length of the data handed over, kept apart from the region so that the two can disagree.
  std::size_t bytes;
};

class GlRefusedUpdates : public GlTest, public testing::WithParamInterface<RefusedUpdate> {};

TEST_P(GlRefusedUpdates, LeaveTheTextureAsItWas) {
  const TextureId texture = Renderer().CreateTexture(4, 4, SolidPixels(4, 4, {0, 0, 255, 255}));
  // Opened after the texture is made, so the lines it holds come from the update and the
  // read-back.
  Engine::Log::Capture log;
  // White data differs from the blue texture, so even one texel written by mistake shows in the
  // loop over all 16.
  const std::vector<std::uint8_t> data(GetParam().bytes, 255);
  Renderer().UpdateTexture(texture, GetParam().region, data);
  const auto pixels = Renderer().ReadTexturePixels(texture);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(Near(PixelAt(pixels, 4, i % 4, i / 4), {0, 0, 255, 255}));
  EXPECT_FALSE(log.Lines().empty());
}

// Each case breaks one rule where it can: the first two bring the right number of bytes for a bad
// position, TooFewBytes has 15 where 2 * 2 * 4 = 16 are needed. In OverflowingSize, 1 + 2147483647
// does not fit a 32-bit int, so a plain sum in the bounds check could wrap and pass.
INSTANTIATE_TEST_SUITE_P(Cases, GlRefusedUpdates,
                         testing::Values(RefusedUpdate{"PastTheRightEdge", {3, 0, 2, 1}, 8},
                                         RefusedUpdate{"NegativeOrigin", {-1, 0, 1, 1}, 4},
                                         RefusedUpdate{"TooFewBytes", {0, 0, 2, 2}, 15},
                                         RefusedUpdate{"Empty", {0, 0, 0, 0}, 0},
                                         RefusedUpdate{"OverflowingSize", {1, 1, 2147483647, 2147483647}, 4}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GlDrawing, TexturesBeyondTheGpuLimitOrShortOfDataAreRefused) {
  const int limit = Renderer().MaxTextureSize();
  Engine::Log::Capture log;
  // The data is complete, so the width alone is the reason for refusal.
  EXPECT_FALSE(Renderer().CreateTexture(limit + 1, 1, SolidPixels(limit + 1, 1, {0, 0, 0, 0})).Valid());
  EXPECT_FALSE(Renderer().CreateTexture(0, 4, {}).Valid());
  // Three pixels are 12 bytes where a 2 x 2 texture needs 16.
  EXPECT_FALSE(Renderer().CreateTexture(2, 2, SolidPixels(1, 3, {0, 0, 0, 0})).Valid());
  EXPECT_FALSE(Renderer().CreateRenderTarget(1, limit + 1).Valid());
  EXPECT_TRUE(log.Contains(std::to_string(limit)));
  // A valid request must still succeed after the refusals.
  EXPECT_TRUE(Renderer().CreateTexture(2, 2, SolidPixels(2, 2, {0, 0, 0, 0})).Valid());
}

TEST_F(GlDrawing, StaleTextureHandleDrawsMagentaAndReportsNoSize) {
  const TextureId texture = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {0, 255, 0, 255}));
  Renderer().DestroyTexture(texture);
  // The freed slot is reused with a new generation: the old handle must not reach the new one.
  const TextureId reused = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {0, 0, 255, 255}));
  // Makes sure the slot really was reused; otherwise the checks on the old handle would prove
  // nothing about generations.
  EXPECT_EQ(reused.index, texture.index);
  EXPECT_EQ(Renderer().Size(texture).width, 0);
  DrawList list;
  list.Add(RectQuad({0, 0, 10, 10}, kWhite, texture));
  list.Add(RectQuad({10, 0, 10, 10}, kWhite, reused));
  const auto pixels = DrawStage(list);
  // Blue here would mean the old handle had reached the slot's new owner.
  EXPECT_TRUE(Near(StagePixel(pixels, 5, 5), {255, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 15, 5), {0, 0, 255, 255}));
}

TEST_F(GlDrawing, WhiteTextureSurvivesDestroy) {
  Engine::Log::Capture log;
  Renderer().DestroyTexture(Renderer().WhiteTexture());
  // Width 1 shows the handle is still live, since a destroyed one reports 0.
  EXPECT_EQ(Renderer().Size(Renderer().WhiteTexture()).width, 1);
  DrawList list;
  list.Add(RectQuad({0, 0, 10, 10}, kGreen, Renderer().WhiteTexture()));
  EXPECT_TRUE(Near(StagePixel(DrawStage(list), 5, 5), {0, 255, 0, 255}));
}

}  // namespace
