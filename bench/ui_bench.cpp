// Frame cost of the UI canvas on the CPU: building the draw list of a scene with a background,
// eight character-sized sprites and 200 UI quads when something changed (one colour), when a
// message reveals one more letter, and when nothing changed (which should cost next to nothing);
// plus the per-frame component updates. Allocations per frame are reported: none are wanted.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"


namespace {

using namespace Engine;
using namespace Engine::UI;

Node& Place(Node& parent, const std::string& name, Vector2 position, Vector2 size) {
  Node& node = parent.CreateChild(name);
  node.Transform().AnchoredPosition(position);
  node.Transform().SizeDelta(size);
  return node;
}

// Background, eight 600 x 1000 sprites at character scale, and 200 small UI quads in panels of
// 20 under groups, as a game screen with its menus has them.
struct Scene {
  Canvas canvas;
  Render::DrawList list;
  Image* changing = nullptr;
  Text* message = nullptr;

  Scene() {
    Node& stage = canvas.Root().CreateChild("Stage");
    stage.Transform().AnchorMin({0, 0});
    stage.Transform().AnchorMax({1, 1});
    stage.Transform().SizeDelta({0, 0});
    Node& back = Place(stage, "Background", {0, 0}, {1280, 720});
    back.AddComponent<RawImage>().Texture({{1, 1}, {1280, 720}});
    for (int i = 0; i < 8; ++i) {
      Node& sprite = Place(stage, "Character" + std::to_string(i), {-560.0f + 160.0f * i, -100}, {600, 1000});
      sprite.Transform().LocalScale({0.6f, 0.6f, 0});
      Image& image = sprite.AddComponent<Image>();
      Sprite picture;
      picture.texture = {{static_cast<std::uint32_t>(2 + i), 1}, {600, 1000}};
      image.Sprite(picture);
    }
    for (int panel = 0; panel < 10; ++panel) {
      Node& group = Place(stage, "Panel" + std::to_string(panel), {-540.0f + 120.0f * panel, 250}, {100, 200});
      group.AddComponent<CanvasGroup>().Alpha(0.9f);
      for (int i = 0; i < 20; ++i) {
        Node& item = Place(group, "Item" + std::to_string(i), {-25.0f + 50.0f * (i % 2), -90.0f + 10.0f * i}, {40, 8});
        Image& image = item.AddComponent<Image>();
        image.Color({0.2f + 0.03f * i, 0.5f, 0.8f, 1});
        if (changing == nullptr) changing = &image;
      }
    }
    Node& window = Place(stage, "Message", {0, -280}, {1100, 120});
    message = &window.AddComponent<Text>();
    message->FontSize(28);
    message->Value(std::string(100, 'a'));
    message->MaxVisibleCharacters(0);
    canvas.Render(list);
  }
};

void Report(benchmark::State& state, std::size_t before, std::size_t quads) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(Engine::Testing::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["quads"] = static_cast<double>(quads);
}

void BM_UiFrameWithAChange(benchmark::State& state) {
  Scene scene;
  bool flip = false;
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) {
    flip = !flip;
    scene.changing->Color(flip ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    scene.canvas.Render(scene.list);
    benchmark::DoNotOptimize(scene.list.Quads().data());
  }
  Report(state, before, scene.list.Quads().size());
}
BENCHMARK(BM_UiFrameWithAChange);

void BM_UiFrameRevealingALetter(benchmark::State& state) {
  Scene scene;
  int shown = 0;
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) {
    shown = shown % 100 + 1;
    scene.message->MaxVisibleCharacters(shown);
    scene.canvas.Render(scene.list);
    benchmark::DoNotOptimize(scene.list.Quads().data());
  }
  Report(state, before, scene.list.Quads().size());
}
BENCHMARK(BM_UiFrameRevealingALetter);

void BM_UiFrameWithoutChange(benchmark::State& state) {
  Scene scene;
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) {
    scene.canvas.Render(scene.list);
    benchmark::DoNotOptimize(scene.list.Quads().data());
  }
  Report(state, before, scene.list.Quads().size());
}
BENCHMARK(BM_UiFrameWithoutChange);

void BM_UiUpdate(benchmark::State& state) {
  Scene scene;
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) scene.canvas.Update(1.0 / 60);
  Report(state, before, scene.list.Quads().size());
}
BENCHMARK(BM_UiUpdate);

}  // namespace

BENCHMARK_MAIN();
