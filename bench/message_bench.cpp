// The message text's costs in the window: laying out and preparing the reveal of a
// 200-character Japanese message with a ruby and two colour runs (line breaking, stripping
// the tags, every step's string), and one frame of its reveal (a step's string assigned, the
// text laid out again, the ruby tried). Shaped with Debian's Japanese fonts, glyphs already
// in the atlas as after the first message.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_message.h"
#include "engine/loop/frame_loop.h"
#include "engine/render/recording_renderer.h"
#include "engine/text/text_engine.h"
#include "engine/ui/node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "text_sound/message_controller.h"

namespace {

struct Window {
  Window() : root("Root") {
    auto fonts = Engine::Text::FontSet::Load(Engine::Text::FontSet::DefaultPaths()).fonts;
    if (!fonts) return;
    engine = std::make_unique<Engine::Text::TextEngine>(renderer, std::move(fonts));
    root.Tree().TextShaper(engine.get());
    Engine::UI::Node& node = root.CreateChild("Message");
    // Tall enough for the whole message: what is measured is its full reveal, not the cut.
    Engine::UI::RectPlacement placement;
    placement.sizeDelta = {1000, 400};
    node.Transform().Placement(placement);
    Engine::UI::Node& textNode = node.CreateChild("Text");
    textNode.Transform().Placement(placement);
    Engine::UI::Node& allNode = node.CreateChild("AllText");
    allNode.Transform().Placement(placement);
    ADV::Manager::MessageController::Parts parts;
    parts.node = &node;
    parts.uiText = &textNode.AddComponent<Engine::UI::Text>();
    parts.allText = &allNode.AddComponent<Engine::UI::Text>();
    parts.uiText->FontSize(28);
    parts.allText->FontSize(28);
    ADV::Manager::MessageContext context;
    context.loop = &loop;
    controller = std::make_unique<ADV::Manager::MessageController>(parts, context);
  }
  Engine::FrameLoop loop;
  Engine::Text::Testing::RecordingRenderer renderer;
  std::unique_ptr<Engine::Text::TextEngine> engine;
  Engine::UI::Node root;
  std::unique_ptr<ADV::Manager::MessageController> controller;
};

void BM_PrepareMessageReveal(benchmark::State& state) {
  Window window;
  if (!window.controller) return state.SkipWithError("no Debian Japanese font");
  const std::string message = Bench::JapaneseMessage();
  const Engine::Color grey{0.54f, 0.54f, 0.54f, 1};
  for (auto _ : state) {
    window.controller->RegisterRubyPair("約束", "やくそく");
    window.controller->MakeDisplayTextList(message, grey, false);
    window.controller->VisibleText().LaidOut();
    benchmark::DoNotOptimize(window.controller->DisplayTexts().data());
  }
  state.counters["steps"] = static_cast<double>(window.controller->DisplayTexts().size());
}
BENCHMARK(BM_PrepareMessageReveal)->Unit(benchmark::kMicrosecond);

// Frames of a reveal at one step per frame, restarted when it completes; each frame also lays
// the visible text out, as drawing it would.
void BM_RevealTick(benchmark::State& state) {
  Window window;
  if (!window.controller) return state.SkipWithError("no Debian Japanese font");
  const std::string message = Bench::JapaneseMessage();
  const Engine::Color grey{0.54f, 0.54f, 0.54f, 1};
  const auto restart = [&] {
    window.controller->RegisterRubyPair("約束", "やくそく");
    window.controller->IsFinish = false;
    window.controller->MakeDisplayTextList(message, grey, false);
    window.controller->ShowTextInOrder(0.016f, true);
  };
  restart();
  for (auto _ : state) {
    window.loop.RunLogicalFrame();
    window.loop.EndFrame();
    benchmark::DoNotOptimize(window.controller->VisibleText().LaidOut().glyphs.data());
    if (window.controller->IsFinish) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RevealTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
