// Materials from fragment shaders: each kind of named parameter changes what is drawn, a
// shader that does not build draws magenta with the material named in the log, and parameters
// a shader does not have are reported once and ignored.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "gl_test_support.h"

namespace {

using namespace TestSupport;
using Engine::Render::Vector4;

// Uses the prelude: v_uv, v_color, _MainTex and fragColor are declared for it.
constexpr const char* kParameterShader = R"(
uniform float amount;
uniform vec4 offset;
uniform vec4 tint;
uniform sampler2D mask;
void main() {
  vec4 base = texture(_MainTex, v_uv) * v_color;
  fragColor = vec4(amount, 0.0, 0.0, 0.0) + offset + tint * texture(mask, v_uv).a + base * 0.0;
  fragColor.a = 1.0;
}
)";

class GlMaterials : public GlTest {
 protected:
  Rgba DrawWith(MaterialId material) {
    DrawList list;
    list.Add(RectQuad({0, 0, 100, 100}, kWhite, {}, material));
    return StagePixel(DrawStage(list), 50, 50);
  }
};

TEST_F(GlMaterials, EachParameterKindChangesTheOutput) {
  const MaterialId material = Renderer().CreateMaterial("parameters", kParameterShader);
  const TextureId opaque = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {0, 0, 0, 255}));
  EXPECT_TRUE(Near(DrawWith(material), {0, 0, 0, 255}));  // nothing set yet: every value is zero

  Renderer().SetFloat(material, "amount", 0.5f);
  EXPECT_TRUE(Near(DrawWith(material), {128, 0, 0, 255}));

  Renderer().SetVector(material, "offset", Vector4{0, 0.25f, 0, 0});
  EXPECT_TRUE(Near(DrawWith(material), {128, 64, 0, 255}));

  // Colours arrive premultiplied: half-transparent blue is (0, 0, 0.5, 0.5).
  Renderer().SetColor(material, "tint", Color{0, 0, 1, 0.5f});
  Renderer().SetTexture(material, "mask", opaque);
  EXPECT_TRUE(Near(DrawWith(material), {128, 64, 128, 255}));

  const TextureId clear = Renderer().CreateTexture(1, 1, SolidPixels(1, 1, {0, 0, 0, 0}));
  Renderer().SetTexture(material, "mask", clear);
  EXPECT_TRUE(Near(DrawWith(material), {128, 64, 0, 255}));
}

TEST_F(GlMaterials, MaterialsOfOneSourceShareAProgramAndKeepTheirOwnValues) {
  const MaterialId first = Renderer().CreateMaterial("first", kParameterShader);
  const MaterialId second = Renderer().CreateMaterial("second", kParameterShader);
  EXPECT_EQ(Renderer().MaterialProgramCount(), 1) << "one source, one program";
  Renderer().SetFloat(first, "amount", 1.0f);
  Renderer().SetFloat(second, "amount", 0.25f);
  // The second frame changes nothing: each material's values must still reach the shared
  // program when it is drawn after the other.
  for (int frame = 0; frame < 2; ++frame) {
    DrawList list;
    list.Add(RectQuad({0, 0, 100, 100}, kWhite, {}, first));
    list.Add(RectQuad({100, 0, 100, 100}, kWhite, {}, second));
    const auto pixels = DrawStage(list);
    EXPECT_TRUE(Near(StagePixel(pixels, 50, 50), {255, 0, 0, 255})) << "frame " << frame;
    EXPECT_TRUE(Near(StagePixel(pixels, 150, 50), {64, 0, 0, 255})) << "frame " << frame;
  }
  // A material made later starts from zero, not from the values the program holds.
  const MaterialId third = Renderer().CreateMaterial("third", kParameterShader);
  EXPECT_TRUE(Near(DrawWith(third), {0, 0, 0, 255}));
  Renderer().DestroyMaterial(first);
  Renderer().DestroyMaterial(second);
  EXPECT_EQ(Renderer().MaterialProgramCount(), 1);
  Renderer().DestroyMaterial(third);
  EXPECT_EQ(Renderer().MaterialProgramCount(), 0) << "the program goes with its last material";
}

TEST_F(GlMaterials, ShaderWithItsOwnVersionLineIsTakenAsWritten) {
  const MaterialId material = Renderer().CreateMaterial("complete", R"(#version 300 es
precision mediump float;
in vec2 v_screenUv;
out vec4 color;
void main() { color = vec4(v_screenUv, 0.0, 1.0); }
)");
  DrawList list;
  list.Add(RectQuad({0, 0, 1280, 720}, kWhite, {}, material));
  const auto pixels = DrawStage(list);
  // The stage position as a colour: left edge black, right edge red, bottom green.
  EXPECT_TRUE(Near(StagePixel(pixels, 0, 0), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 1279, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 640, 719), {128, 255, 0, 255}));
}

TEST_F(GlMaterials, BrokenShaderDrawsMagentaAndTheGameGoesOn) {
  Engine::Log::Capture log;
  const MaterialId broken = Renderer().CreateMaterial("fade-mask", "void main() { fragColor = undefinedThing; }");
  EXPECT_TRUE(log.Contains("fade-mask"));
  Renderer().SetFloat(broken, "amount", 1.0f);  // quietly ignored: the fault was already reported
  DrawList list;
  list.Add(RectQuad({0, 0, 100, 100}, kWhite, {}, broken));
  list.Add(RectQuad({100, 0, 100, 100}, Color{0, 1, 0, 1}));
  const auto pixels = DrawStage(list);
  EXPECT_TRUE(Near(StagePixel(pixels, 50, 50), {255, 0, 255, 255}));
  EXPECT_TRUE(Near(StagePixel(pixels, 150, 50), {0, 255, 0, 255}));
}

TEST_F(GlMaterials, DestroyedMaterialDrawsMagenta) {
  const MaterialId material = Renderer().CreateMaterial("gone", kParameterShader);
  Renderer().DestroyMaterial(material);
  EXPECT_TRUE(Near(DrawWith(material), {255, 0, 255, 255}));
}

TEST_F(GlMaterials, UnknownOrMistypedParameterIsReportedOnce) {
  const MaterialId material = Renderer().CreateMaterial("typos", kParameterShader);
  Engine::Log::Capture log;
  Renderer().SetFloat(material, "amuont", 1.0f);
  Renderer().SetFloat(material, "amuont", 1.0f);
  Renderer().SetFloat(material, "offset", 1.0f);  // a vector, not a float
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("amuont"));
  EXPECT_TRUE(log.Contains("typos"));
  EXPECT_TRUE(Near(DrawWith(material), {0, 0, 0, 255}));
}

}  // namespace
