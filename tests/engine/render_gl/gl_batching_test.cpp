// Draw calls the GL renderer really issues for lists of many quads: one per material group,
// however many quads share a texture atlas or the white texture.
#include <gtest/gtest.h>

#include "gl_test_support.h"

namespace {

using namespace TestSupport;

constexpr const char* kTintShader = "uniform vec4 tint;\nvoid main() { fragColor = texture(_MainTex, v_uv) * tint; }\n";

struct CallCase {
  const char* name;
  int quads;
  int materials;  // quads are grouped by material, the first group using the default one
  int expectedCalls;
};

class GlBatching : public GlTest, public testing::WithParamInterface<CallCase> {};

TEST_P(GlBatching, OneDrawCallPerMaterialGroup) {
  const TextureId atlas = Renderer().CreateTexture(4, 4, SolidPixels(4, 4, {255, 255, 255, 255}));
  std::vector<MaterialId> materials = {MaterialId{}};
  for (int i = 1; i < GetParam().materials; ++i) {
    materials.push_back(Renderer().CreateMaterial("tint" + std::to_string(i), kTintShader));
  }
  DrawList list;
  const int perGroup = (GetParam().quads + GetParam().materials - 1) / GetParam().materials;
  for (int i = 0; i < GetParam().quads; ++i) {
    const float x = static_cast<float>(i % 60) * 20.0f;
    const float y = static_cast<float>(i / 60) * 20.0f;
    // The default material mixes atlas and white-texture quads and still needs one call; a
    // material's own shader samples the quad's texture, so its quads share the atlas.
    const MaterialId material = materials[static_cast<std::size_t>(i / perGroup)];
    const TextureId texture = (material.IsDefault() && i % 3 == 0) ? TextureId{} : atlas;
    list.Add(RectQuad({x, y, 16, 16}, Color{1, 1, 1, 1}, texture, material));
  }
  DrawStage(list);
  EXPECT_EQ(Renderer().LastDrawCalls(), GetParam().expectedCalls);
  EXPECT_EQ(Renderer().LastCounters().quads, GetParam().quads);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlBatching,
                         testing::Values(CallCase{"OneMaterial", 300, 1, 1}, CallCase{"TwoMaterials", 300, 2, 2},
                                         CallCase{"ThreeMaterials", 300, 3, 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GlTest, ManyDistinctTexturesShareCallsUpToTheSlots) {
  renderer_.reset();
  const Engine::WindowSize drawable = platform_->DrawableSize();
  renderer_ = GlRenderer::Create(drawable.width, drawable.height, Engine::Render::GlRendererOptions{8}).renderer;
  ASSERT_NE(renderer_, nullptr);
  std::vector<TextureId> textures;
  for (int i = 0; i < 16; ++i) {
    const auto shade = static_cast<std::uint8_t>(i * 16);
    textures.push_back(Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {shade, 0, 0, 255})));
  }
  DrawList list;
  for (int i = 0; i < 16; ++i) {
    list.Add(RectQuad({static_cast<float>(i) * 20.0f, 0, 16, 16}, Color{1, 1, 1, 1}, textures[static_cast<std::size_t>(i)]));
  }
  DrawStage(list);
  EXPECT_EQ(Renderer().LastDrawCalls(), 2);  // eight slots per call
  // And each texture still lands on its own quad.
  const auto pixels = Renderer().ReadStagePixels();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(Near(StagePixel(pixels, i * 20 + 8, 8), {i * 16, 0, 0, 255})) << i;
}

TEST_F(GlTest, OneSlotStillDrawsWhiteQuadsWithTheAtlasInOneCall) {
  renderer_.reset();
  const Engine::WindowSize drawable = platform_->DrawableSize();
  renderer_ = GlRenderer::Create(drawable.width, drawable.height, Engine::Render::GlRendererOptions{1}).renderer;
  ASSERT_NE(renderer_, nullptr);
  const TextureId atlas = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {0, 0, 255, 255}));
  const TextureId other = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {0, 255, 0, 255}));
  DrawList list;
  for (int i = 0; i < 10; ++i) {
    list.Add(RectQuad({static_cast<float>(i) * 20.0f, 0, 16, 16}, Color{1, 0, 0, 1}, i % 2 == 0 ? atlas : TextureId{}));
  }
  list.Add(RectQuad({300, 0, 16, 16}, Color{1, 1, 1, 1}, other));
  const auto pixels = DrawStage(list);
  EXPECT_EQ(Renderer().LastDrawCalls(), 2);  // the atlas with the white quads, then the other texture
  EXPECT_TRUE(Near(StagePixel(pixels, 8, 8), {0, 0, 0, 255}));     // blue texel tinted red
  EXPECT_TRUE(Near(StagePixel(pixels, 28, 8), {255, 0, 0, 255}));  // white texture: the tint alone
  EXPECT_TRUE(Near(StagePixel(pixels, 308, 8), {0, 255, 0, 255}));
}

}  // namespace
