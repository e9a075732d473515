// The stage's shaders as the GL renderer draws them: a masked wipe at its start, middle and
// end with a left-to-right gradient mask, the grey and negative looks, and the two films.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render_gl/gl_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "stage/mask_image.h"
#include "stage/stage_shaders.h"

namespace ADV::Stage {
namespace {

using namespace TestSupport;

// Used as a tint, white leaves a texture's own colours unchanged.
constexpr Color kWhite{1, 1, 1, 1};
constexpr RectF kStage{0, 0, 1280, 720};

class StageShaders : public GlTest {
 protected:
  // A 256 x 1 mask growing brighter from left (0) to right (255).
  TextureId GradientMask() {
    // Alpha stays at 255 in every texel, so the mask varies in brightness alone. It is one texel
    // high and therefore the same on every row, which is why sampling a single height is enough.
    std::vector<std::uint8_t> pixels;
    for (int x = 0; x < 256; ++x) pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(x), std::uint8_t(x), 255});
    return Renderer().CreateTexture(256, 1, pixels);
  }
  TextureId Solid(std::array<std::uint8_t, 4> rgba) { return Renderer().CreateTexture(4, 4, SolidPixels(4, 4, rgba)); }
};

// The capture of the old stage lies over the new one, and raising _Range from 0 to 1 takes it
// away, first where the mask is bright. At 0.5 the left (mask 0.05) is still blue and the right
// (0.95) already red, while the middle, whose mask about equals the range, is an even mix with 128
// of each.
TEST_F(StageShaders, AMaskedWipeGoesFromWholeToGoneBrightestFirst) {
  const MaterialId cutout = Renderer().CreateMaterial("cut-out", Shaders::kMaskCutout);
  Renderer().SetTexture(cutout, "_MaskTex", GradientMask());
  Renderer().SetColor(cutout, "_Color", kWhite);
  const TextureId capture = Solid({0, 0, 255, 255});  // the old stage: blue
  struct Case {
    float range;
    Rgba left, middle, right;  // x = 64, 640, 1216: mask about 0.05, 0.5, 0.95
  };
  const Case cases[] = {{0.0f, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
                        {0.5f, {0, 0, 255, 255}, {128, 0, 128, 255}, {255, 0, 0, 255}},
                        {1.0f, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}}};
  for (const Case& c : cases) {
    // The material keeps its mask and tint from one draw to the next, so only the range has to
    // change per case.
    Renderer().SetFloat(cutout, "_Range", c.range);
    DrawList list;
    list.Add(RectQuad(kStage, {1, 0, 0, 1}));  // the new stage: red
    // The capture has to follow the red quad, since later quads are painted over earlier ones; the
    // other way round, red would cover it at every range.
    list.Add(RectQuad(kStage, kWhite, capture, cutout));
    const std::vector<std::uint8_t> pixels = DrawStage(list);
    EXPECT_TRUE(Near(StagePixel(pixels, 64, 360), c.left, 6)) << c.range;
    // This point lies on the soft edge of the wipe, where a slight shift in the mask value moves
    // both red and blue, so the tolerance is wider here.
    EXPECT_TRUE(Near(StagePixel(pixels, 640, 360), c.middle, 8)) << c.range;
    EXPECT_TRUE(Near(StagePixel(pixels, 1216, 360), c.right, 6)) << c.range;
  }
}

// Runs the same wipe through a canvas and the MaskImage component. Its cutout range runs opposite
// to the shader's _Range: 1 here gives the picture that 0 gives in the test above.
TEST_F(StageShaders, TheOverlayComponentDrawsItsCaptureThroughTheMask) {
  Engine::UI::Canvas canvas;
  Engine::UI::Node& back = canvas.Root().CreateChild("Back");
  back.Transform().AnchorMin({0, 0});
  back.Transform().AnchorMax({1, 1});
  back.AddComponent<Engine::UI::RawImage>().Color({1, 0, 0, 1});
  // Created after Back, so it is drawn on top of it; both nodes are anchored from corner to corner
  // of the canvas.
  Engine::UI::Node& overlayNode = canvas.Root().CreateChild("Transition");
  overlayNode.Transform().AnchorMin({0, 0});
  overlayNode.Transform().AnchorMax({1, 1});
  MaskImage& overlay = overlayNode.AddComponent<MaskImage>(&Renderer());
  const TextureId capture = Solid({0, 0, 255, 255});
  overlay.UpdateTexture({capture, {4, 4}}, Engine::UI::TextureRef{GradientMask(), {256, 1}});
  struct Case {
    float cutoutRange;  // 1 whole, 0 gone
    Rgba left, right;
  };
  for (const Case c : {Case{1.0f, {0, 0, 255, 255}, {0, 0, 255, 255}}, Case{0.5f, {0, 0, 255, 255}, {255, 0, 0, 255}},
                       Case{0.0f, {255, 0, 0, 255}, {255, 0, 0, 255}}}) {
    overlay.UpdateMaskCutout(c.cutoutRange);
    DrawList list;
    canvas.Render(list);
    Renderer().Draw(list);
    const std::vector<std::uint8_t> pixels = Renderer().ReadStagePixels();
    EXPECT_TRUE(Near(StagePixel(pixels, 64, 360), c.left, 6)) << c.cutoutRange;
    EXPECT_TRUE(Near(StagePixel(pixels, 1216, 360), c.right, 6)) << c.cutoutRange;
  }
  // Without a capture nothing is laid over the stage, whatever the range.
  overlay.UpdateTexture({}, std::nullopt);
  // At 1 a capture would show whole, so red at the centre can only come from the capture being
  // absent.
  overlay.UpdateMaskCutout(1.0f);
  {
    DrawList bare;
    canvas.Render(bare);
    Renderer().Draw(bare);
    EXPECT_TRUE(Near(StagePixel(Renderer().ReadStagePixels(), 640, 360), {255, 0, 0, 255}, 2));
  }
  // Without a mask every pixel goes at the same moment.
  overlay.UpdateTexture({capture, {4, 4}}, std::nullopt);
  // The check compares the left with the right instead of naming a colour: with a mask these two
  // points would differ midway through the wipe.
  overlay.UpdateMaskCutout(0.3f);  // sweep past the grey: gone everywhere
  DrawList list;
  canvas.Render(list);
  Renderer().Draw(list);
  const std::vector<std::uint8_t> pixels = Renderer().ReadStagePixels();
  EXPECT_TRUE(Near(StagePixel(pixels, 64, 360), StagePixel(pixels, 1216, 360), 1));
}

// Pure red greys to 76, about 0.3 of 255. Half grey is midway between the two: (255 + 76) / 2 is
// 166 for red and 76 / 2 is 38 for the others. With both looks on, the result is 255 - 76 = 179.
TEST_F(StageShaders, GreyAndNegativeLooks) {
  const MaterialId stage = Renderer().CreateMaterial("stage", Shaders::kStage);
  Renderer().SetFloat(stage, "time", 1.0f);
  const TextureId red = Solid({255, 0, 0, 255});
  struct Case {
    float gray, negative;
    Rgba expected;
  };
  const Case cases[] = {{0, 0, {255, 0, 0, 255}},     {1, 0, {76, 76, 76, 255}}, {0.5f, 0, {166, 38, 38, 255}},
                        {0, 1, {0, 255, 255, 255}},   {1, 1, {179, 179, 179, 255}}};
  for (const Case& c : cases) {
    Renderer().SetFloat(stage, "_gray", c.gray);
    Renderer().SetFloat(stage, "_negative", c.negative);
    DrawList list;
    list.Add(RectQuad(kStage, kWhite, red, stage));
    EXPECT_TRUE(Near(StagePixel(DrawStage(list), 640, 360), c.expected, 3)) << c.gray << " " << c.negative;
  }
  // Transparent parts stay transparent: a half-transparent sprite greyed keeps its alpha.
  Renderer().SetFloat(stage, "_gray", 1);
  // The last case of the table left this at 1, and the material would carry it into the next draw.
  Renderer().SetFloat(stage, "_negative", 0);
  DrawList list;
  list.Add(RectQuad(kStage, {0, 0, 0, 1}));
  // The red greys to 76 and, at alpha 0.5 over black, shows as 38. Had the look made the sprite
  // opaque, 76 would be read back.
  list.Add(RectQuad(kStage, {1, 1, 1, 0.5f}, red, stage));
  EXPECT_TRUE(Near(StagePixel(DrawStage(list), 640, 360), {38, 38, 38, 255}, 3));
}

// The normal film mixes by its alpha: black at 0.5 over 100 gives 50. The additive film adds its
// colour times its alpha: 100 + 0.25 x 255 is 164, and full red takes the red channel past 255,
// where it clamps, while green and blue stay at 100.
TEST_F(StageShaders, FilmsBlendOrAdd) {
  const MaterialId normal = Renderer().CreateMaterial("film", Shaders::kFilmNormal);
  const MaterialId add = Renderer().CreateMaterial("additive film", Shaders::kFilmAdd);
  struct Case {
    MaterialId material;
    Color film;
    Rgba expected;  // over a grey of 100
  };
  const Case cases[] = {{normal, {0, 0, 0, 0.5f}, {50, 50, 50, 255}},
                        {normal, {1, 0, 0, 1}, {255, 0, 0, 255}},
                        {add, {1, 1, 1, 0.25f}, {164, 164, 164, 255}},
                        {add, {1, 0, 0, 1}, {255, 100, 100, 255}}};
  for (const Case& c : cases) {
    DrawList list;
    list.Add(RectQuad(kStage, {100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1}));
    list.Add(RectQuad(kStage, c.film, {}, c.material));
    EXPECT_TRUE(Near(StagePixel(DrawStage(list), 640, 360), c.expected, 3));
  }
}

}  // namespace
}  // namespace ADV::Stage
