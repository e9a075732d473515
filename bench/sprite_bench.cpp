// Per-frame CPU cost of the character sprites: five three-layer sprites cross-fading their
// layers while they move, one frame of the loop and the canvas's draw list included, with a
// renderer that does nothing (what is measured is ours, not the GPU driver's).
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/texture_provider.h"
#include "stage/bustshot_manager.h"

namespace {

using Engine::Render::MaterialId;
using Engine::Render::TextureId;

// Stands in for the GPU: each create call only hands out a fresh id, and updates, draws and
// destroys do nothing, so the time measured holds no driver work. Queries answer with empty or
// default values, whatever was created before.
class NullRenderer final : public Engine::Render::IRenderer {
 public:
  TextureId CreateTexture(int, int, std::span<const std::uint8_t>, bool) override { return {next_++, 1}; }
  TextureId CreateSingleChannelTexture(int, int, std::span<const std::uint8_t>) override { return {next_++, 1}; }
  TextureId CreateCoverageTexture(int, int) override { return {next_++, 1}; }
  TextureId CreateSolidTexture(Engine::Color) override { return {next_++, 1}; }
  void UpdateTexture(TextureId, Engine::Render::RectI, std::span<const std::uint8_t>) override {}
  void DestroyTexture(TextureId) override {}
  Engine::Render::TextureSize Size(TextureId) const override { return {}; }
  TextureId WhiteTexture() const override { return {}; }
  TextureId CreateRenderTarget(int, int) override { return {next_++, 1}; }
  MaterialId CreateMaterial(std::string_view, std::string_view) override { return {next_++, 1}; }
  void DestroyMaterial(MaterialId) override {}
  void SetFloat(MaterialId, std::string_view, float) override {}
  void SetVector(MaterialId, std::string_view, Engine::Render::Vector4) override {}
  void SetColor(MaterialId, std::string_view, Engine::Color) override {}
  void SetTexture(MaterialId, std::string_view, TextureId) override {}
  void Draw(const Engine::Render::DrawList&, TextureId) override {}
  TextureId CaptureFrame() override { return {}; }
  std::vector<std::uint8_t> ReadStagePixels() override { return {}; }
  std::vector<std::uint8_t> ReadTexturePixels(TextureId) override { return {}; }
  int LastDrawCalls() const override { return 0; }

 private:
  // One counter serves textures, render targets and materials alike, so a texture created first
  // gets {1, 1} and a material after it {2, 1}. Destroying gives no number back.
  std::uint32_t next_ = 1;
};

// Answers each look-up from the name alone, with no table and no loading, so a restarted fade
// costs no file or decoding work here.
class Pictures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureLookup Find(std::string_view name) override {
    // Every name is a 600 x 1000 picture with an id of its own, as the resource cache gives.
    return {{{static_cast<std::uint32_t>(std::hash<std::string_view>{}(name) % 100000 + 1), 1}, {600, 1000}}, true};
  }
};

void BM_FiveSpritesCrossFading(benchmark::State& state) {
  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  NullRenderer renderer;
  Pictures pictures;
  std::vector<MaterialId> materials;
  Engine::UI::Node& stage = canvas.Root().CreateChild("Stage");
  stage.Transform().AnchorMin({0, 0});
  stage.Transform().AnchorMax({1, 1});
  Engine::UI::Node& layer = stage.CreateChild("Bustshots");
  layer.Transform().AnchorMin({0, 0});
  layer.Transform().AnchorMax({1, 1});
  // The context holds plain pointers to locals declared above it. The manager is declared after
  // them all and so is destroyed first; keep that order when adding a member.
  ADV::Stage::StageContext context;
  context.loop = &loop;
  context.renderer = &renderer;
  context.textures = &pictures;
  context.materials = &materials;
  ADV::Stage::BustshotManager manager(layer, context, ADV::Stage::BustshotResources(&pictures),
                                      ADV::Stage::BustshotManager::Configuration{8, 8, 1.0f});
  // Only the face name depends on the look: sprite 2 goes from face2_0 to face2_1 while body2 and
  // extra2 stay the same.
  auto names = [](int i, int look) {
    const std::string n = std::to_string(i);
    return ADV::Stage::BustshotController::Names{"body" + n, "face" + n + "_" + std::to_string(look), "extra" + n};
  };
  for (int i = 0; i < 5; ++i) {
    ADV::Stage::BustshotController::Placement at;
    // Spreads the five sprites evenly around zero: -400, -200, 0, 200, 400.
    at.ix = -400 + 200 * i;
    at.dx = 100;
    // Marks all three axes as given, though only x receives values; y and z keep the defaults of
    // Placement.
    at.isSetX = at.isSetY = at.isSetZ = true;
    // A move that outlasts the measurement, and a cross-fade restarted whenever it ends.
    manager.GetBustshot(i)->Show(names(i, 0), at, 1e6f, false, {}, 0, 1.0f);
  }
  Engine::Render::DrawList list;
  int look = 0;
  // Runs the first frame after the Show calls before the allocation count is read, so that setting
  // up is not charged to the measured frames.
  loop.StepFrame();
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      ADV::Stage::BustshotController& s = *manager.GetBustshot(i);
      // Without this test every sprite would be given new layers in every frame, and no fade would
      // get past its beginning.
      if (!s.CrossFading()) s.SetLayers(names(i, look), 0.5f, 0, 1);
    }
    loop.StepFrame();
    canvas.Render(list);
    benchmark::DoNotOptimize(list);
    look = 1 - look;
  }
  state.counters["quads"] = static_cast<double>(list.Quads().size());
  // The average divides the growth of the count by the iterations: 300 allocations over 100 frames
  // show as 3.
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(Engine::Testing::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FiveSpritesCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
