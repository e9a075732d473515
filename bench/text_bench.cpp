// The text engine's costs for a message window: laying out and shaping a 200-character
// Japanese message with two colour runs (glyphs already in the atlas, as after the first
// message), and one frame of its letter-by-letter reveal through the canvas.
#include <benchmark/benchmark.h>

#include "bench_message.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/render/recording_renderer.h"

namespace {

// Gives null when the font set does not load, so a caller must test the result before using it.
// Both benchmarks then skip with an error instead of failing.
std::unique_ptr<Engine::Text::TextEngine> MakeEngine(Engine::Render::IRenderer& renderer) {
  auto fonts = Engine::Text::FontSet::Load(Engine::Text::FontSet::DefaultPaths()).fonts;
  if (!fonts) return nullptr;
  return std::make_unique<Engine::Text::TextEngine>(renderer, std::move(fonts));
}

void BM_LayOutMessage(benchmark::State& state) {
  // Declared before the engine, which is built on a reference to it, so it is destroyed after the
  // engine.
  Engine::Text::Testing::RecordingRenderer renderer;
  const auto engine = MakeEngine(renderer);
  if (!engine) return state.SkipWithError("no Debian Japanese font");
  const std::string message = Bench::JapaneseMessage();
  const Engine::UI::LocalRect box{{0, 0}, {1000, 200}};
  const Engine::UI::TextStyle style{28, 1.2f, Engine::UI::TextAnchor::UpperLeft, 2};
  for (auto _ : state) {
    // Parsing is inside the timed loop, so the figure covers reading the markup as well as the
    // layout.
    const auto runs = Engine::UI::RichText::Parse(message);
    benchmark::DoNotOptimize(engine->Lay(runs, style, box));
  }
  // Counts decoded characters with the markup stripped, not bytes: a kana is one character but
  // three bytes in UTF-8.
  state.counters["characters"] = static_cast<double>(Engine::Text::DecodeUtf8(Engine::UI::RichText::Strip(message)).size());
}
BENCHMARK(BM_LayOutMessage)->Unit(benchmark::kMicrosecond);

void BM_RevealFrame(benchmark::State& state) {
  Engine::Text::Testing::RecordingRenderer renderer;
  const auto engine = MakeEngine(renderer);
  if (!engine) return state.SkipWithError("no Debian Japanese font");
  Engine::UI::Canvas canvas;
  canvas.TextShaper(engine.get());
  Engine::UI::Node& node = canvas.Root().CreateChild("Message");
  Engine::UI::RectPlacement placement;
  placement.sizeDelta = {1000, 200};
  node.Transform().Placement(placement);
  Engine::UI::Text& text = node.AddComponent<Engine::UI::Text>();
  text.FontSize(28);
  text.Outline(true);
  text.Value(Bench::JapaneseMessage());
  Engine::Render::DrawList list;
  // Rendered once untimed, so the first frame's work on the whole message stays out of the
  // measurement.
  canvas.Render(list);
  const int count = text.CharacterCount();
  int shown = 0;
  for (auto _ : state) {
    // Steps through 0 to count and wraps: with 200 characters, 199 gives 200, then 201 % 201 gives
    // 0. The + 1 also keeps the divisor from being zero for an empty message.
    text.MaxVisibleCharacters(shown = (shown + 1) % (count + 1));
    canvas.Render(list);
    benchmark::DoNotOptimize(list.Quads().data());
  }
}
BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
