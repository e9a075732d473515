// A whole stage frame on the GL ES renderer under Mesa's llvmpipe, headless: a 1280 x 720
// background, five three-layer character sprites of 600 x 1000 cross-fading their layers while
// they move, and a colour film over them. "Ours" is the frame loop and the canvas's draw list;
// "full" adds the renderer's drawing, waited for with glFinish (llvmpipe's rasterising, for
// reference).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/platform/platform.h"
#include "engine/render_gl/gl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/texture_provider.h"
#include "stage/bustshot_manager.h"
#include "stage/scene_manager.h"
#include "stage/stage_fakes.h"

namespace {

// Pictures made on the GPU once per name: the background's size for names starting "bg", a
// sprite layer's otherwise, with a transparent margin as a character picture has.
class GpuPictures final : public Engine::UI::ITextureProvider {
 public:
  explicit GpuPictures(Engine::Render::IRenderer& renderer) : renderer_(renderer) {}
  Engine::UI::TextureLookup Find(std::string_view name) override {
    const std::string key(name);
    if (auto it = made_.find(key); it != made_.end()) return {it->second, true};
    const bool background = key.starts_with("bg");
    const int width = background ? 1280 : 600;
    const int height = background ? 720 : 1000;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 255 / width);
        p[1] = static_cast<std::uint8_t>(y * 255 / height + key.size());
        p[2] = 160;
        p[3] = background || (x > width / 6 && x < width * 5 / 6 && y > height / 10) ? 255 : 0;
      }
    }
    const Engine::UI::TextureRef ref{renderer_.CreateTexture(width, height, pixels), {width, height}};
    made_.emplace(key, ref);
    return {ref, true};
  }

 private:
  Engine::Render::IRenderer& renderer_;
  std::map<std::string, Engine::UI::TextureRef> made_;
};

struct StageFrame {
  std::unique_ptr<Engine::Platform> platform;
  std::unique_ptr<Engine::Render::GlRenderer> renderer;
  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  std::unique_ptr<GpuPictures> pictures;
  std::vector<Engine::Render::MaterialId> materials;
  std::unique_ptr<ADV::Stage::SceneManager> scene;
  std::unique_ptr<ADV::Stage::BustshotManager> sprites;
  Engine::Render::DrawList list;
  int look = 0;

  bool Open() {
    Engine::PlatformOptions options;
    options.headless = true;
    platform = Engine::Platform::Open(options).platform;
    if (!platform) return false;
    renderer = Engine::Render::GlRenderer::Create(1280, 720).renderer;
    if (!renderer) return false;
    pictures = std::make_unique<GpuPictures>(*renderer);
    Engine::UI::Node& stage = ADV::Stage::Testing::BuildStageNodes(canvas.Root());
    ADV::Stage::StageContext context;
    context.loop = &loop;
    context.renderer = renderer.get();
    context.textures = pictures.get();
    context.materials = &materials;
    scene = std::make_unique<ADV::Stage::SceneManager>(stage, context);
    sprites = std::make_unique<ADV::Stage::BustshotManager>(
        *stage.Find("Bustshots"), context, ADV::Stage::BustshotResources(pictures.get()),
        ADV::Stage::BustshotManager::Configuration{8, 8, 1.0f});
    scene->backgroundController().Show("bg_station", std::nullopt, 0, {}, false);
    scene->filmController().SetFilm({0.2f, 0.1f, 0.4f, 0.3f}, 0, ADV::Stage::FilmController::FilmMode::Normal, {});
    for (int i = 0; i < 5; ++i) {
      ADV::Stage::BustshotController::Placement at;
      at.ix = -400 + 200 * i;
      at.dx = 100;
      at.isSetX = at.isSetY = at.isSetZ = true;
      sprites->GetBustshot(i)->Show(Names(i), at, 1e6f, false, {}, 0, 1.0f);
    }
    for (int i = 0; i < 4; ++i) Step();  // the background's capture and its end
    return true;
  }
  ADV::Stage::BustshotController::Names Names(int i) const {
    const std::string n = std::to_string(i);
    return {"body" + n, "face" + n + "_" + std::to_string(look), "extra" + n};
  }
  // One frame of ours: cross-fades kept running, the loop, the draw list.
  void Step() {
    for (int i = 0; i < 5; ++i) {
      ADV::Stage::BustshotController& s = *sprites->GetBustshot(i);
      if (!s.CrossFading()) s.SetLayers(Names(i), 0.5f, 0, 1);
    }
    look = 1 - look;
    loop.RunLogicalFrame();
    list.Clear();
    canvas.Render(list);
    loop.EndFrame();
  }
  ~StageFrame() {
    sprites.reset();
    scene.reset();
    canvas.Root().Tree().Flush();
  }
};

void BM_StageFrameOurs(benchmark::State& state) {
  StageFrame frame;
  if (!frame.Open()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  for (auto _ : state) frame.Step();
  state.counters["quads"] = static_cast<double>(frame.list.Quads().size());
}
BENCHMARK(BM_StageFrameOurs)->Unit(benchmark::kMicrosecond);

void BM_StageFrameFull(benchmark::State& state) {
  StageFrame frame;
  if (!frame.Open()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  for (auto _ : state) {
    frame.Step();
    frame.renderer->Draw(frame.list);
    glFinish();
  }
  state.counters["drawCalls"] = frame.renderer->LastDrawCalls();
}
BENCHMARK(BM_StageFrameFull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
