// Per-frame cost of the tween engine: 1,000 stage objects each moved by a running To tween
// (a frame of the loop, all hosts and all tweens included), and the event-stream path a value
// takes each frame. Both report allocations per frame, which must stay at zero: allocation
// belongs to starting a tween, not to running it. Then the stage itself: a frame with a
// background and a film (still, and shaking), and a `scene` change while the player skips.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/graphic.h"
#include "engine/core/stage_transform.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/frame_sources.h"
#include "engine/rx/subject.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"
#include "tween/tween_host.h"
// backgrounds, transitions, films and effects
#include "commands/scene.h"
#include "commands/stage_command_harness.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "stage/scene_manager.h"
#include "stage/stage_fakes.h"


namespace {

using ADV::Stage::TweenHost;

// One sprite-like object: its own host component, rectangle, image and wrapper.
struct StageObject {
  explicit StageObject(Engine::FrameLoop& loop) : host(loop) {}
  TweenHost host;
  Engine::StageTransform rect;
  Engine::Graphic image;
  TransitionController controller{rect, image};
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(Engine::Testing::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_ThousandToTweensPerFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine::FrameLoop loop;
  std::vector<std::unique_ptr<StageObject>> objects;
  std::vector<Engine::Rx::Subscription> tweens;
  for (int i = 0; i < count; ++i) {
    objects.push_back(std::make_unique<StageObject>(loop));
    StageObject& object = *objects.back();
    object.rect.LocalPosition({static_cast<float>(i % 640), static_cast<float>(i % 360), 0.0f});
    Transition::Control to;
    to.position = {200.0f, -100.0f, 0.0f};
    to.z = 300;
    to.rotation = 15.0f;
    to.alpha = 0.5f;
    // Long enough never to end while measured.
    tweens.push_back(Transition::To(Transition::Tween(object.host, 1e7f, Transition::EaseType::SIGMOID),
                                    object.controller, to, {0.5f, 0.5f}, false, false)
                         .Subscribe());
  }
  loop.StepFrame();
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) {
    loop.StepFrame();
    benchmark::DoNotOptimize(objects.front()->rect.LocalPosition());
  }
  ReportAllocations(state, before);
  state.counters["tweens"] = count;
}
BENCHMARK(BM_ThousandToTweensPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The bare loop with the same hosts but no tweens: what the tweens themselves add is the
// difference to the benchmark above.
void BM_ThousandIdleHostsPerFrame(benchmark::State& state) {
  Engine::FrameLoop loop;
  std::vector<std::unique_ptr<StageObject>> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(std::make_unique<StageObject>(loop));
  for (auto _ : state) loop.StepFrame();
}
BENCHMARK(BM_ThousandIdleHostsPerFrame)->Unit(benchmark::kMicrosecond);

// A value through the operators an interpreter wait typically uses, once per frame.
void BM_RxPerFramePath(benchmark::State& state) {
  Engine::FrameLoop loop;
  double sum = 0.0;
  Engine::Rx::Subscription chain = Engine::Rx::EveryUpdate(loop)
                                       .Select([](double t) { return static_cast<float>(t); })
                                       .Where([](float v) { return v >= 0.0f; })
                                       .TakeWhile([](float v) { return v < 1e30f; })
                                       .Finally([] {})
                                       .Subscribe([&sum](float v) { sum += v; });
  loop.StepFrame();
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) loop.StepFrame();
  benchmark::DoNotOptimize(sum);
  ReportAllocations(state, before);
}
BENCHMARK(BM_RxPerFramePath);

// One subject value delivered to many observers, as a host's tick reaches its tweens.
void BM_SubjectDelivery(benchmark::State& state) {
  Engine::Rx::Subject<double> subject;
  double sum = 0.0;
  std::vector<Engine::Rx::Subscription> observers;
  for (int i = 0; i < state.range(0); ++i) {
    observers.push_back(subject.AsObservable().Subscribe([&sum](double v) { sum += v; }));
  }
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) subject.OnNext(1.0);
  benchmark::DoNotOptimize(sum);
  ReportAllocations(state, before);
}
BENCHMARK(BM_SubjectDelivery)->Arg(1)->Arg(100);

// backgrounds, transitions, films and effects

// The stage's nodes on a canvas, a background shown and a half-strength film over it.
struct DrawnStage {
  DrawnStage() {
    Engine::UI::Node& stage = ADV::Stage::Testing::BuildStageNodes(canvas.Root());
    context.loop = &loop;
    context.renderer = &renderer;
    context.capture = &capture;
    context.materials = &materials;
    scene = std::make_unique<ADV::Stage::SceneManager>(stage, context);
    scene->backgroundController().Show("#405070", std::nullopt, 0, {}, false);
    scene->filmController().SetFilm({0, 0, 0, 1}, 0, ADV::Stage::FilmController::FilmMode::Normal, {});
    scene->filmController().Time(0.5f);
    Frame();
    Frame();
  }
  void Frame() {
    loop.RunLogicalFrame();
    list.Clear();
    canvas.Render(list);
    loop.EndFrame();
  }

  Engine::FrameLoop loop;
  ADV::Stage::Testing::ParameterRenderer renderer;  // outlives the canvas: the overlay's material is in it
  Engine::UI::Canvas canvas;
  ADV::Stage::FrameEndCapture capture{loop};
  std::vector<Engine::Render::MaterialId> materials;
  ADV::Stage::StageContext context;
  std::unique_ptr<ADV::Stage::SceneManager> scene;
  Engine::Render::DrawList list;
};

// Our CPU time for a frame of the loop and the canvas's draw list (the GPU's part is
// render_bench's): arg 0 a still stage, arg 1 an endless shake moving it every frame, arg 2 a
// grey look fading in (every stage material written and the stage redrawn each frame).
void BM_BackgroundAndFilmFrame(benchmark::State& state) {
  DrawnStage stage;
  if (state.range(0) == 1) stage.scene->backgroundController().Quake(10, 4, -1, true, {});
  if (state.range(0) == 2) {
    stage.scene->filmController().SetFilm({1, 1, 1, 1}, 1e6f, ADV::Stage::FilmController::FilmMode::Monochrome, {});
  }
  stage.Frame();
  const std::size_t before = Engine::Testing::AllocationCount();
  for (auto _ : state) stage.Frame();
  ReportAllocations(state, before);
  state.counters["quads"] = static_cast<double>(stage.list.Quads().size());
}
BENCHMARK(BM_BackgroundAndFilmFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A `scene` line while the player skips: the frames it holds the script (two, for the capture)
// and the time of the whole change, bookkeeping and release of unused pictures included.
void BM_SceneChangeWhileSkipping(benchmark::State& state) {
  ADV::Commands::Testing::StageCommandHarness harness;
  ADV::Commands::Scene scene;
  const ADV::Common::ScriptCommand command =
      ADV::Commands::Testing::Command("scene", "", {{"FILE", "bg_station"}});
  int frames = 0;
  for (auto _ : state) frames = harness.Run(scene, command, 5);
  state.counters["frames"] = frames;
}
BENCHMARK(BM_SceneChangeWhileSkipping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
