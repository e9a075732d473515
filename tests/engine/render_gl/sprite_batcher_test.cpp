// How a draw list becomes batches, on the CPU alone: which changes break a batch (material,
// clip, textures beyond the slots) and which do not (the white texture, a shared atlas), what
// is left out (quads off the damage, outside their clip, or with corners that are no numbers),
// and the vertices that come out.
#include "engine/render_gl/sprite_batcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace Engine::Render;
using Engine::Color;
using Engine::Vector2;

// Material index 0 is the slotted sprite material; texture index 0 the white texture; a
// texture's GL name is its index.
class FakeResolver final : public IBatchResolver {
 public:
  // The last field tells the batcher whether the material can take several textures in slots. Any
  // index but 0 stands for a custom material, which is limited to one texture a batch.
  BatchMaterial Material(MaterialId material) override { return BatchMaterial{material.index, 0, material.index == 0}; }
  // The name is the index plus 1000, so texture 5 appears in a batch as 1005 and cannot be
  // mistaken for a slot number or a bare index.
  BatchTexture Texture(TextureId texture) override { return BatchTexture{texture.index + 1000, texture.index == 0}; }
};

// A 10 x 10 quad with its corners clockwise from the top left, the order the vertices come out in.
// Neighbours made one unit apart overlap, so their drawing order matters.
Quad MakeQuad(float x, float y, std::uint32_t texture = 0, std::uint32_t material = 0) {
  Quad quad;
  quad.corners = {Vector2{x, y}, Vector2{x + 10, y}, Vector2{x + 10, y + 10}, Vector2{x, y + 10}};
  quad.texture = TextureId{texture, 1};
  quad.material = MaterialId{material, 1};
  return quad;
}

// The quads come from a function called in the test body, so the lists are built when a case runs
// and not when it is registered.
struct BatchCase {
  const char* name;
  std::function<std::vector<Quad>()> quads;
  int expectedBatches;
};

std::vector<Quad> Repeat(int count, const std::function<Quad(int)>& make) {
  std::vector<Quad> quads;
  for (int i = 0; i < count; ++i) quads.push_back(make(i));
  return quads;
}

class Batching : public testing::TestWithParam<BatchCase> {};

// The closing sum also proves that no quad was culled, so the batch count speaks for the full
// list. The batcher gets eight slots, which the eight- and nine-texture cases depend on.
TEST_P(Batching, BreaksOnlyWhereItMust) {
  const std::vector<Quad> quads = GetParam().quads();
  FakeResolver resolver;
  SpriteBatcher batcher(8);
  batcher.Build(quads, BatchSurface{}, resolver);
  EXPECT_EQ(static_cast<int>(batcher.Batches().size()), GetParam().expectedBatches);
  int covered = 0;
  for (const SpriteBatch& batch : batcher.Batches()) {
    EXPECT_EQ(batch.firstQuad, covered);  // batches keep drawing order and leave no gaps
    covered += batch.quadCount;
  }
  EXPECT_EQ(covered, static_cast<int>(quads.size()));
}

// The white texture takes no slot under the sprite material, so mixing it with an atlas costs
// nothing, yet under custom material 2 the change from texture 0 to 4 splits the batch.
// Alternating materials give ten batches for ten quads, because quads are not reordered to join
// equal ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, Batching,
    testing::Values(
        BatchCase{"OneAtlas", [] { return Repeat(100, [](int i) { return MakeQuad(float(i), 0, 7); }); }, 1},
        BatchCase{"AtlasAndWhiteInterleaved",
                  [] { return Repeat(100, [](int i) { return MakeQuad(float(i), 0, i % 2 == 0 ? 7 : 0); }); }, 1},
        BatchCase{"EightTexturesFitTheSlots",
                  [] { return Repeat(80, [](int i) { return MakeQuad(float(i), 0, 1 + std::uint32_t(i % 8)); }); }, 1},
        BatchCase{"NineTexturesNeedTwo",
                  [] { return Repeat(9, [](int i) { return MakeQuad(float(i), 0, 1 + std::uint32_t(i)); }); }, 2},
        BatchCase{"TwoMaterialsGrouped",
                  [] { return Repeat(100, [](int i) { return MakeQuad(float(i), 0, 7, i < 50 ? 0 : 1); }); }, 2},
        BatchCase{"ThreeMaterialsGrouped",
                  [] { return Repeat(99, [](int i) { return MakeQuad(float(i), 0, 7, std::uint32_t(i / 33)); }); }, 3},
        BatchCase{"TwoMaterialsAlternating",
                  [] { return Repeat(10, [](int i) { return MakeQuad(float(i), 0, 7, std::uint32_t(i % 2)); }); }, 10},
        BatchCase{"CustomMaterialBreaksOnItsTexture",
                  [] { return Repeat(6, [](int i) { return MakeQuad(float(i), 0, i < 3 ? 0 : 4, 2); }); }, 2},
        BatchCase{"ClipChange",
                  [] {
                    return Repeat(6, [](int i) {
                      Quad quad = MakeQuad(float(i), 0, 7);
                      // Quads 2 and 3 are clipped, giving the runs 0-1, 2-3 and 4-5. The last run
                      // has the same state as the first but cannot join it without being drawn too
                      // early.
                      if (i >= 2 && i < 4) quad.clip = RectF{0, 0, 100, 100};
                      return quad;
                    });
                  },
                  3},
        BatchCase{"SameClipKeepsTheBatch",
                  [] {
                    return Repeat(6, [](int i) {
                      Quad quad = MakeQuad(float(i), 0, 7);
                      // Each quad holds its own copy of the rectangle, so clips have to be
                      // compared by value.
                      quad.clip = RectF{0, 0, 100, 100};
                      return quad;
                    });
                  },
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each quad gives four vertices, so 0, 4, 8 and 12 are the first vertices of the four quads. Slots
// are handed out in order of first use: texture 5 gets 0, texture 6 gets 1, and the second use of
// 5 finds slot 0 again.
TEST(SpriteBatcher, SlotsAreSharedWithinABatchAndWhiteSamplesNothing) {
  const std::vector<Quad> quads = {MakeQuad(0, 0, 5), MakeQuad(10, 0, 0), MakeQuad(20, 0, 6), MakeQuad(30, 0, 5)};
  FakeResolver resolver;
  SpriteBatcher batcher(8);
  batcher.Build(quads, BatchSurface{}, resolver);
  ASSERT_EQ(batcher.Batches().size(), 1u);
  const SpriteBatch& batch = batcher.Batches()[0];
  EXPECT_EQ(batch.textureCount, 2);
  EXPECT_EQ(batch.textures[0], 1005u);
  EXPECT_EQ(batch.textures[1], 1006u);
  const auto& vertices = batcher.Vertices();
  EXPECT_EQ(vertices[0].slot, 0);
  EXPECT_EQ(vertices[4].slot, kUntexturedSlot);
  EXPECT_EQ(vertices[8].slot, 1);
  EXPECT_EQ(vertices[12].slot, 0);
}

TEST(SpriteBatcher, VerticesCarryCornersUvWindowAndPremultipliedTint) {
  Quad quad = MakeQuad(100, 50, 3);
  quad.uv = RectF{0.25f, 0.5f, 0.5f, 0.25f};
  quad.color = Color{1.0f, 0.5f, 0.0f, 0.5f};
  FakeResolver resolver;
  SpriteBatcher batcher(4);
  batcher.Build(std::vector<Quad>{quad}, BatchSurface{}, resolver);
  const auto& v = batcher.Vertices();
  ASSERT_EQ(v.size(), 4u);
  // Each row is x, y, u, v. The uv window starts at (0.25, 0.5) with size (0.5, 0.25), so it ends
  // at (0.75, 0.75).
  const float expected[4][4] = {{100, 50, 0.25f, 0.5f}, {110, 50, 0.75f, 0.5f}, {110, 60, 0.75f, 0.75f}, {100, 60, 0.25f, 0.75f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]);
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]);
    // The tint is premultiplied and then rounded to a byte: red 1.0 * 0.5 * 255 = 127.5 gives 128,
    // and green 0.5 * 0.5 * 255 = 63.75 gives 64.
    EXPECT_EQ(v[i].r, 128);
    EXPECT_EQ(v[i].g, 64);
    EXPECT_EQ(v[i].b, 0);
    EXPECT_EQ(v[i].a, 128);
  }
}

// Clamping has to come before premultiplying. Alpha 3 becomes 1, so blue stays 0.5 and gives 128;
// multiplied by the raw alpha it would be 1.5 and end up as 255.
TEST(SpriteBatcher, TintOutsideZeroToOneIsClamped) {
  Quad quad = MakeQuad(0, 0);
  quad.color = Color{2.0f, -1.0f, 0.5f, 3.0f};
  FakeResolver resolver;
  SpriteBatcher batcher(4);
  batcher.Build(std::vector<Quad>{quad}, BatchSurface{}, resolver);
  const SpriteVertex& v = batcher.Vertices()[0];
  EXPECT_EQ(v.r, 255);
  EXPECT_EQ(v.g, 0);
  EXPECT_EQ(v.b, 128);
  EXPECT_EQ(v.a, 255);
}

struct CullCase {
  const char* name;
  Quad quad;
  RectI damage;
  bool drawn;
};

Quad WithClip(Quad quad, RectF clip) {
  quad.clip = clip;
  return quad;
}

// Moves only the bottom right corner sideways, so one bad coordinate among good ones decides the
// case.
Quad WithCorner(Quad quad, float x) {
  quad.corners[2].x = x;
  return quad;
}

class Culling : public testing::TestWithParam<CullCase> {};

TEST_P(Culling, LeavesOutWhatCannotShow) {
  FakeResolver resolver;
  SpriteBatcher batcher(4);
  BatchSurface surface;
  surface.damage = GetParam().damage;
  batcher.Build(std::vector<Quad>{GetParam().quad}, surface, resolver);
  EXPECT_EQ(batcher.QuadCount(), GetParam().drawn ? 1 : 0);
}

constexpr RectI kWholeStage{0, 0, 1280, 720};
// Comparisons with NaN are false, so a bounds test written as a list of reasons to reject would
// let such a quad through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Finite but far beyond the range of int, so the bounds cannot be cast to pixels before they are
// limited. The quad still starts at x 100 and overlaps the stage, which is why it has to be drawn.
constexpr float kHuge = 1e30f;

// MakeQuad(100, 100) covers pixels 100 to 109. Damage that starts at 109 shares one pixel with it,
// while damage that starts at 110 only touches its edge and shares none.
INSTANTIATE_TEST_SUITE_P(
    Cases, Culling,
    testing::Values(CullCase{"Inside", MakeQuad(100, 100), kWholeStage, true},
                    CullCase{"OffTheStage", MakeQuad(-50, 100), kWholeStage, false},
                    CullCase{"TouchingTheDamage", MakeQuad(100, 100), RectI{109, 109, 5, 5}, true},
                    CullCase{"BesideTheDamage", MakeQuad(100, 100), RectI{110, 100, 5, 5}, false},
                    CullCase{"OutsideItsClip", WithClip(MakeQuad(100, 100), RectF{200, 200, 10, 10}), kWholeStage, false},
                    CullCase{"EmptyClip", WithClip(MakeQuad(100, 100), RectF{100, 100, 0, 0}), kWholeStage, false},
                    CullCase{"CornerNotANumber", WithCorner(MakeQuad(100, 100), kNaN), kWholeStage, false},
                    CullCase{"CornerFarAway", WithCorner(MakeQuad(100, 100), kHuge), kWholeStage, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteBatcher, ClipBecomesTheScissorWithinTheDamage) {
  FakeResolver resolver;
  SpriteBatcher batcher(4);
  BatchSurface surface;
  surface.damage = RectI{0, 0, 640, 360};
  batcher.Build(std::vector<Quad>{WithClip(MakeQuad(100, 100), RectF{50.4f, 80.6f, 1000, 100})}, surface, resolver);
  ASSERT_EQ(batcher.Batches().size(), 1u);
  // Clip edges round to the nearest pixel: x 50.4 to 1050.4 becomes 50 to 1050, then the damage
  // cuts it at 640, leaving a width of 590. Vertically 80.6 to 180.6 becomes 81 to 181, so the
  // height stays 100.
  EXPECT_EQ(batcher.Batches()[0].scissor, (RectI{50, 81, 590, 100}));
}

TEST(SpriteBatcher, ScissorIsInPixelsOnAStageDrawnLarger) {
  FakeResolver resolver;
  SpriteBatcher batcher(4);
  BatchSurface surface;  // stage units on a 2560 x 1440 texture
  surface.pixelWidth = 2560;
  surface.pixelHeight = 1440;
  surface.damage = RectI{0, 0, 2560, 1440};
  batcher.Build(std::vector<Quad>{WithClip(MakeQuad(100, 100), RectF{10, 20, 300, 200})}, surface, resolver);
  ASSERT_EQ(batcher.Batches().size(), 1u);
  // The stage is 1280 units wide and drawn on 2560 pixels, so clip origin and size both double.
  EXPECT_EQ(batcher.Batches()[0].scissor, (RectI{20, 40, 600, 400}));
  // OutwardPixels grows to whole pixels instead of rounding to the nearest: 0.2 doubles to 0.4 and
  // goes down to 0, while 1.2 doubles to 2.4 and goes up to 3.
  EXPECT_EQ(OutwardPixels(RectF{0.2f, 0.2f, 1.0f, 1.0f}, surface), (RectI{0, 0, 3, 3}));
}

}  // namespace
