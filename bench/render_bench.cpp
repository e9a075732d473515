// A visual novel's frame on the GL ES renderer under Mesa's llvmpipe, headless: a background,
// eight character sprites of 600 x 1000 with alpha, and 200 UI quads from an atlas and the
// white texture. Our own cost (building the batches, and sending their vertices) is measured
// apart from the driver's; the full frame includes llvmpipe's rasterising, waited for with
// glFinish. Draw calls are reported; idle and text-reveal frames show what damage saves.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render_gl/gl_renderer.h"

namespace {

using namespace Engine::Render;
using Engine::Color;
using Engine::Vector2;

struct Context {
  std::unique_ptr<Engine::Platform> platform;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

// One context for the whole run, made with `slots` texture slots on first use.
Context& SharedContext(int slots) {
  static Context context;
  static int madeWithSlots = 0;
  if (context.renderer && madeWithSlots == slots) return context;
  context.renderer.reset();
  if (!context.platform) {
    Engine::PlatformOptions options;
    options.headless = true;
    Engine::Platform::OpenResult opened = Engine::Platform::Open(options);
    context.platform = std::move(opened.platform);
    context.error = opened.error;
    if (!context.platform) return context;
  }
  GlRenderer::CreateResult created = GlRenderer::Create(1280, 720, GlRendererOptions{slots});
  context.renderer = std::move(created.renderer);
  context.error = created.error;
  if (context.renderer) context.renderer->SetBackBufferPreserved(context.platform->BackBufferPreserved());
  madeWithSlots = slots;
  return context;
}

std::vector<std::uint8_t> Gradient(int width, int height, bool withAlpha) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = 128;
      // A figure in the middle, transparent around it, as a character sprite is.
      const bool inside = !withAlpha || (x > width / 6 && x < width * 5 / 6 && y > height / 10);
      p[3] = inside ? 255 : 0;
    }
  }
  return pixels;
}

Quad Rect(float x, float y, float width, float height, TextureId texture, RectF uv = {0, 0, 1, 1}) {
  Quad quad;
  quad.corners = {Vector2{x, y}, Vector2{x + width, y}, Vector2{x + width, y + height}, Vector2{x, y + height}};
  quad.texture = texture;
  quad.uv = uv;
  return quad;
}

struct Scene {
  DrawList list;
  std::vector<TextureId> textures;
};

Scene MakeScene(GlRenderer& renderer) {
  Scene scene;
  const TextureId background = renderer.CreateTexture(1280, 720, Gradient(1280, 720, false));
  const TextureId atlas = renderer.CreateTexture(1024, 1024, Gradient(1024, 1024, false));
  scene.textures = {background, atlas};
  scene.list.Add(Rect(0, 0, 1280, 720, background));
  for (int i = 0; i < 8; ++i) {
    const TextureId character = renderer.CreateTexture(600, 1000, Gradient(600, 1000, true));
    scene.textures.push_back(character);
    // Scaled to the stage's height, as sprites stand on it.
    Quad sprite = Rect(-100.0f + 160.0f * static_cast<float>(i), 40, 408, 680, character);
    sprite.color = Color{1, 1, 1, i == 7 ? 0.5f : 1.0f};
    scene.list.Add(sprite);
  }
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>(i % 20) * 62.0f + 20.0f;
    const float y = static_cast<float>(i / 20) * 20.0f + 480.0f;
    // Panels and frames from the white texture, icons and glyphs from the atlas.
    const TextureId texture = i % 4 == 0 ? TextureId{} : atlas;
    Quad ui = Rect(x, y, i % 4 == 0 ? 60.0f : 18.0f, 18, texture, RectF{0.1f * static_cast<float>(i % 8), 0.5f, 0.05f, 0.05f});
    ui.color = Color{1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
    scene.list.Add(ui);
  }
  scene.list.DamageAll();
  return scene;
}

void Release(GlRenderer& renderer, Scene& scene) {
  for (const TextureId texture : scene.textures) renderer.DestroyTexture(texture);
}

bool Ready(benchmark::State& state, Context& context) {
  if (context.renderer) return true;
  state.SkipWithError(("no headless GL context: " + context.error).c_str());
  return false;
}

// Our code alone: the draw list turned into vertices and batches.
void BM_BuildBatches(benchmark::State& state) {
  Context& context = SharedContext(0);
  if (!Ready(state, context)) return;
  Scene scene = MakeScene(*context.renderer);
  for (auto _ : state) {
    const SpriteBatcher& batcher = context.renderer->BuildBatches(scene.list);
    benchmark::DoNotOptimize(batcher.Vertices().data());
  }
  state.counters["batches"] = static_cast<double>(context.renderer->BuildBatches(scene.list).Batches().size());
  Release(*context.renderer, scene);
}
BENCHMARK(BM_BuildBatches)->Unit(benchmark::kMicrosecond);

// Our code plus handing the vertices over (the copy into the driver's buffer).
void BM_BuildAndUploadVertices(benchmark::State& state) {
  Context& context = SharedContext(0);
  if (!Ready(state, context)) return;
  Scene scene = MakeScene(*context.renderer);
  for (auto _ : state) {
    context.renderer->BuildBatches(scene.list);
    context.renderer->UploadBatches();
  }
  glFinish();
  Release(*context.renderer, scene);
}
BENCHMARK(BM_BuildAndUploadVertices)->Unit(benchmark::kMicrosecond);

// The whole frame redrawn, llvmpipe's rasterising included (on its own threads: real time).
void BM_FullFrame(benchmark::State& state) {
  Context& context = SharedContext(static_cast<int>(state.range(0)));
  if (!Ready(state, context)) return;
  Scene scene = MakeScene(*context.renderer);
  for (auto _ : state) {
    context.renderer->Draw(scene.list);
    context.renderer->Present();
    glFinish();
  }
  state.counters["draw_calls"] = context.renderer->LastDrawCalls();
  Release(*context.renderer, scene);
}
BENCHMARK(BM_FullFrame)->ArgName("slots")->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A text reveal: one glyph's box damaged per frame.
void BM_RevealFrame(benchmark::State& state) {
  Context& context = SharedContext(0);
  if (!Ready(state, context)) return;
  Scene scene = MakeScene(*context.renderer);
  context.renderer->Draw(scene.list);
  int frame = 0;
  for (auto _ : state) {
    DrawList damaged = scene.list;  // the same quads; only the next glyph's box changed
    damaged.Clear();
    for (const Quad& quad : scene.list.Quads()) damaged.Add(quad);
    damaged.Damage(RectF{100.0f + static_cast<float>(frame % 40) * 26.0f, 560, 26, 30});
    context.renderer->Draw(damaged);
    context.renderer->Present();
    glFinish();
    ++frame;
  }
  state.counters["pixels"] = static_cast<double>(context.renderer->LastCounters().pixelsRedrawn);
  Release(*context.renderer, scene);
}
BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A full present alone: the whole kept stage copied into the window (after a resize or an
// expose, or where the back buffer is not kept).
void BM_FullPresent(benchmark::State& state) {
  Context& context = SharedContext(0);
  if (!Ready(state, context)) return;
  Scene scene = MakeScene(*context.renderer);
  context.renderer->Draw(scene.list);
  for (auto _ : state) {
    context.renderer->Present();
    glFinish();
  }
  Release(*context.renderer, scene);
}
BENCHMARK(BM_FullPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Nothing changed: no drawing, no present.
void BM_IdleFrame(benchmark::State& state) {
  Context& context = SharedContext(0);
  if (!Ready(state, context)) return;
  Scene scene = MakeScene(*context.renderer);
  context.renderer->Draw(scene.list);
  DrawList idle;
  for (const Quad& quad : scene.list.Quads()) idle.Add(quad);
  for (auto _ : state) {
    context.renderer->Draw(idle);
    if (context.renderer->PresentPending()) context.renderer->Present();
  }
  Release(*context.renderer, scene);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
