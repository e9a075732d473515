// The interpreter over long scripts: a rebuild through 100,000 instant commands (within the
// few frames the per-frame command budget spreads it over), and a resume in the middle of a
// long script.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/headless_game.h"
#include "app/headless/memory_script_resources.h"
#include "engine/core/graphic.h"
#include "engine/core/stage_transform.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"
#include "tween/tween_host.h"

namespace {

// Flag sets, conditions with their ends, jumps over labels and titles, then one message
// that the rebuild stops at.
std::string InstantCommands(int count) {
  std::string script;
  int written = 0;
  for (int i = 0; written < count; ++i) {
    switch (i % 5) {
      case 0: script += "lflg[" + std::to_string(i % 100) + "] = 1\n"; ++written; break;
      case 1: script += "if lflg[" + std::to_string(i % 100) + "] == 1\n"; ++written; break;
      case 2: script += "endif\n"; ++written; break;
      case 3: script += "jump L" + std::to_string(i) + "\nL" + std::to_string(i) + ":\n"; ++written; break;
      default: script += "title 第" + std::to_string(i) + "話\n"; ++written; break;
    }
  }
  return script + "最後の台詞。\n";
}

int LineCount(const std::string& script) {
  return static_cast<int>(std::count(script.begin(), script.end(), '\n'));
}

struct Rebuild {
  App::MemoryScriptResources resources;
  std::unique_ptr<App::HeadlessGame> game;

  Rebuild(const std::string& script, int line) {
    ADV::Manager::ADVManager::CurrentSaveData.reset();
    resources.Add("main", script);
    App::HeadlessGame::Options options;
    options.configuration.InitialScriptName = "main";
    options.configuration.InitialScriptLine = line;
    game = std::make_unique<App::HeadlessGame>(options, resources);
  }
  // Frames until the script stands at its last message.
  void RunToTheMessage() {
    while (game->Manager().Log.empty() && !game->Ended()) game->RunFrame();
  }
};

void BM_FastForward(benchmark::State& state) {
  const int commands = static_cast<int>(state.range(0));
  const std::string script = InstantCommands(commands);
  const int last = LineCount(script);
  std::int64_t framesWithCommands = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Rebuild rebuild(script, last);
    state.ResumeTiming();
    // The overlay's half-second fade-in (30 empty frames) comes first, then the rebuild.
    rebuild.RunToTheMessage();
    state.PauseTiming();
    framesWithCommands =
        rebuild.game->LastCommandFrame() - rebuild.game->FirstCommandFrame() + 1;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * commands);
  state.counters["commands"] = commands;
  state.counters["frames"] = static_cast<double>(framesWithCommands);
}
BENCHMARK(BM_FastForward)->Arg(100000)->Unit(benchmark::kMillisecond);

// A save in the middle of a long script whose only scene change is at its top: the loaded
// game rebuilds silently from there and stands at the saved message.
void BM_ResumeInTheMiddle(benchmark::State& state) {
  std::string script = "scene FILE:bg_room\n";
  for (int i = 1; i < 100000; ++i) {
    script += (i % 4 == 0) ? "台詞" + std::to_string(i) + "。\n"
                           : "lflg[" + std::to_string(i % 50) + "] = 1\n";
  }
  const int saved = 50000;  // a message line (50000 % 4 == 0 in 0-based terms plus the scene)
  for (auto _ : state) {
    Rebuild rebuild(script, saved + 1);
    rebuild.RunToTheMessage();
    benchmark::DoNotOptimize(rebuild.game->Manager().Log.size());
  }
}
BENCHMARK(BM_ResumeInTheMiddle)->Unit(benchmark::kMillisecond);

// The player's skip mode at speed 1 through 20,000 lines already read, with a background
// change every 100 lines: one frame per message, frames as fast as the machine runs them.
void BM_SkipReadMessages(benchmark::State& state) {
  std::string script;
  std::vector<int> lines;
  for (int i = 1; i <= 20000; ++i) {
    if (i % 100 == 0) script += "bg FILE:bg_" + std::to_string(i / 100 % 5) + " TIME:500\n";
    script += "既読の台詞" + std::to_string(i) + "。\n";
  }
  for (int line = 1; line <= LineCount(script); ++line) lines.push_back(line);
  std::int64_t frames = 0;
  for (auto _ : state) {
    Rebuild run(script, 0);
    run.game->Saves().GlobalData().AlreadyReadDic["main"] = lines;
    run.game->Manager().SetSkipMode(1, false);
    run.game->RunUntilEnd(1000000);
    frames = run.game->Frame();
    benchmark::DoNotOptimize(run.game->Manager().Log.size());
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["messages"] = 20000;
}
BENCHMARK(BM_SkipReadMessages)->Unit(benchmark::kMillisecond);

// One frame of a game waiting at a message (the interpreter, its wait, the auto-mode check)
// while 1,000 stage objects are moved by running tweens on the same loop.
void BM_FrameWithThousandTweens(benchmark::State& state) {
  struct StageObject {
    explicit StageObject(Engine::FrameLoop& loop) : host(loop) {}
    ADV::Stage::TweenHost host;
    Engine::StageTransform rect;
    Engine::Graphic image;
    TransitionController controller{rect, image};
  };
  Rebuild run("待っている台詞。\n", 0);
  run.RunToTheMessage();
  std::vector<std::unique_ptr<StageObject>> objects;
  std::vector<Engine::Rx::Subscription> tweens;
  for (int i = 0; i < 1000; ++i) {
    objects.push_back(std::make_unique<StageObject>(run.game->Loop()));
    Transition::Control to;
    to.position = {200.0f, -100.0f, 0.0f};
    to.z = 300;
    to.alpha = 0.5f;
    tweens.push_back(Transition::To(Transition::Tween(objects.back()->host, 1e7f, Transition::EaseType::SIGMOID),
                                    objects.back()->controller, to, {0.5f, 0.5f}, false, false)
                         .Subscribe());
  }
  for (auto _ : state) run.game->RunFrame();
  state.counters["tweens"] = 1000;
}
BENCHMARK(BM_FrameWithThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
