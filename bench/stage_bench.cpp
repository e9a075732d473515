// Per-frame cost of the tween engine: 1,000 stage objects each moved by a running To tween
// (a frame of the loop, all hosts and all tweens included), and the event-stream path a value
// takes each frame. Both report allocations per frame, which must stay at zero: allocation
// belongs to starting a tween, not to running it.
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
#include "stage/transition.h"
#include "stage/transition_controller.h"
#include "stage/tween_host.h"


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

}  // namespace

BENCHMARK_MAIN();
