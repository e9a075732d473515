// A small game played to its end in a headless run (tests/fixtures/sound_game: music, a voice,
// an effect, a fade-out and a movie, as the demo first had them), its sound written with
// --audio-out and listened to: each sounds where the trace says it plays and not where it does
// not. Each is told apart by frequencies only it has there (the music's 110 Hz pad, the effect's
// 1320 Hz ping, the voice's fundamentals against the same band just before and its third
// harmonics, the movie's 220 Hz and 330 Hz).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "engine/audio/wav_reader.h"
#include "support/temp_folder.h"
#include "support/tone_level.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kRate = 48000;
constexpr int kFramesPerGameFrame = 800;
constexpr std::size_t kWindow = kRate / 10;  // 100 ms: 10 Hz apart still reads apart
constexpr std::size_t kHop = kWindow / 2;

// What the trace says of the run: the game frame each mark happened in.
enum class Mark { Start, MusicStart, FadeCommand, MusicStop, VoiceStart, EffectStart, MovieCommand, MovieEnd, End };

struct DemoRun {
  std::map<Mark, std::int64_t> frames;
  std::vector<float> mono;
  std::string problem;
};

std::int64_t& Slot(DemoRun& run, Mark mark) { return run.frames.try_emplace(mark, -1).first->second; }

void ReadMarks(const fs::path& trace, DemoRun& run) {
  std::ifstream in(trace);
  Slot(run, Mark::Start) = 1;
  for (std::string line; std::getline(in, line);) {
    const Json e = Json::parse(line);
    const std::int64_t frame = e["frame"];
    const std::string ev = e["ev"];
    const auto first = [&](Mark mark) {
      if (Slot(run, mark) < 0) Slot(run, mark) = frame;
    };
    if (ev == "sound") {
      const std::string what = e["what"], channel = e["channel"];
      if (channel == "bgm0") first(what == "start" ? Mark::MusicStart : Mark::MusicStop);
      if (channel == "voice0" && what == "start") first(Mark::VoiceStart);
      if (channel == "se0" && what == "start") first(Mark::EffectStart);
    } else if (ev == "cmd") {
      const std::string code = e["code"];
      if (code.find("bgm fadeout") != std::string::npos) first(Mark::FadeCommand);
      if (e["action"] == "movie") first(Mark::MovieCommand);
    } else if (ev == "movie" && e["what"] == "end") {
      first(Mark::MovieEnd);
    } else if (ev == "end") {
      first(Mark::End);
    }
  }
}

DemoRun PlayDemo() {
  DemoRun run;
  TestSupport::TempFolder temp;
  App::RunnerOptions options;
  options.arguments = {"advplay"};
  options.gameDir = (fs::path(ADVPLAY_SOURCE_DIR) / "tests/fixtures/sound_game").string();
  options.dataDir = temp.MakeFolder("data").string();
  options.headless = true;
  options.autoPlay = true;
  options.untilEnd = true;
  options.frames = 60 * 60;
  options.traceFile = (temp / "trace.jsonl").string();
  options.audioOut = (temp / "mix.wav").string();
  std::ostringstream out, err;
  if (App::HeadlessRunner::Run(options, out, err) != 0) {
    run.problem = "the game did not play to its end: " + err.str();
    return run;
  }
  ReadMarks(options.traceFile, run);
  std::ifstream in(options.audioOut, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto wav = Engine::Audio::WavReader::Parse(bytes);
  if (!wav.Ok()) {
    run.problem = "the mix does not read back: " + wav.error;
    return run;
  }
  std::vector<float> stereo(std::size_t(wav.info.frames) * 2);
  Engine::Audio::WavReader::Convert(wav.info, bytes, 0, int(wav.info.frames), stereo.data());
  run.mono = TestSupport::MonoOf(stereo);
  return run;
}

class DemoSound : public testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new DemoRun(PlayDemo()); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(run_->problem.empty()) << run_->problem;
    for (const auto& [mark, frame] : run_->frames) ASSERT_GT(frame, 0) << "mark " << int(mark) << " not in the trace";
  }

  // The first sample of the mark's game frame, moved by `seconds`.
  static std::size_t At(Mark mark, double seconds) {
    const double sample = double((run_->frames.at(mark) - 1) * kFramesPerGameFrame) + seconds * kRate;
    return std::size_t(std::clamp(sample, 0.0, double(run_->mono.size())));
  }
  // Levels of the tone in the windows wholly inside [from, to).
  static std::vector<double> Levels(const TestSupport::Tone& tone, std::size_t from, std::size_t to) {
    if (to <= from) return {};
    return TestSupport::ToneLevels(std::span<const float>(run_->mono).subspan(from, to - from), kRate, tone, kWindow,
                                   kHop);
  }

  static DemoRun* run_;
};

DemoRun* DemoSound::run_ = nullptr;

// How a span's windows must read against the bound.
enum class Measure { EveryAbove, SomeAbove, EveryBelow };

struct SpanCase {
  const char* what;
  TestSupport::Tone tone;
  Mark from;
  double fromSeconds;
  Mark to;
  double toSeconds;
  Measure measure;
  double db;
};

const SpanCase kSpans[] = {
    {"no music before it starts", {110, 110}, Mark::Start, 0.0, Mark::MusicStart, 0.0, Measure::EveryBelow, -100},
    // The pad swells in over the intro's two seconds: from half a second on it is there.
    {"music from its start to its fade-out", {110, 110}, Mark::MusicStart, 0.5, Mark::FadeCommand, 0.0,
     Measure::EveryAbove, -50},
    {"no music once its fade-out ended", {110, 110}, Mark::MusicStop, 0.1, Mark::End, 0.0, Measure::EveryBelow, -65},
    // A ping that dies away: loud at its start, not throughout.
    {"the effect in the 0.3 s after it starts", {1320, 1320}, Mark::EffectStart, 0.0, Mark::EffectStart, 0.3,
     Measure::SomeAbove, -40},
    {"no effect in the 0.3 s before", {1320, 1320}, Mark::EffectStart, -0.3, Mark::EffectStart, 0.0,
     Measure::EveryBelow, -80},
    // Its sound fades in and out over 0.8 s; in between it holds.
    {"the movie's 220 Hz across its frames", {220, 220}, Mark::MovieCommand, 0.8, Mark::MovieEnd, -0.8,
     Measure::EveryAbove, -46},
    {"the movie's 330 Hz across its frames", {330, 330}, Mark::MovieCommand, 0.8, Mark::MovieEnd, -0.8,
     Measure::EveryAbove, -46},
    {"no movie after it ends", {220, 220}, Mark::MovieEnd, 0.1, Mark::End, 0.0, Measure::EveryBelow, -100},
};

TEST_F(DemoSound, EachSoundIsWhereTheTraceSaysAndNotElsewhere) {
  for (const SpanCase& c : kSpans) {
    const std::vector<double> levels = Levels(c.tone, At(c.from, c.fromSeconds), At(c.to, c.toSeconds));
    ASSERT_GE(levels.size(), 3u) << c.what << ": the span holds too few windows";
    const double quietest = *std::min_element(levels.begin(), levels.end());
    const double loudest = *std::max_element(levels.begin(), levels.end());
    switch (c.measure) {
      case Measure::EveryAbove: EXPECT_GE(quietest, c.db) << c.what; break;
      case Measure::SomeAbove: EXPECT_GE(loudest, c.db) << c.what; break;
      case Measure::EveryBelow: EXPECT_LE(loudest, c.db) << c.what; break;
    }
    std::printf("%-40s quietest %6.1f dB, loudest %6.1f dB (bound %.0f dB)\n", c.what, quietest, loudest, c.db);
  }
}

// The music plays on under the voice, so its fundamentals' band is compared with the same band
// in the 0.3 s just before; its third harmonics lie where no other sound of the game has
// anything.
TEST_F(DemoSound, TheVoiceIsHeardOverTheMusic) {
  const TestSupport::Tone fundamentals{195, 260};
  const TestSupport::Tone harmonics{650, 790};
  const auto held = [](const std::vector<double>& levels) { return TestSupport::SustainedDb(levels, 3); };
  const auto loudest = [](const std::vector<double>& levels) {
    return levels.empty() ? TestSupport::kSilenceDb : *std::max_element(levels.begin(), levels.end());
  };
  const std::size_t start = At(Mark::VoiceStart, 0.0), end = At(Mark::VoiceStart, 0.9);
  const std::size_t before = At(Mark::VoiceStart, -0.3);
  const double during = held(Levels(fundamentals, start, end));
  const double just = loudest(Levels(fundamentals, before, start));
  EXPECT_GE(during, just + 20.0) << "fundamentals while it speaks against just before";
  const double harmonicsDuring = held(Levels(harmonics, start, end));
  const double harmonicsBefore = loudest(Levels(harmonics, 0, start));
  const double harmonicsAfter = loudest(Levels(harmonics, At(Mark::VoiceStart, 1.0), At(Mark::EffectStart, 0.0)));
  EXPECT_GE(harmonicsDuring, -45.0);
  EXPECT_LE(std::max(harmonicsBefore, harmonicsAfter), -60.0) << "nothing else up there until the effect";
  std::printf("voice fundamentals %.1f dB held 0.2 s, %.1f dB just before; harmonics %.1f dB, %.1f dB elsewhere\n",
              during, just, harmonicsDuring, std::max(harmonicsBefore, harmonicsAfter));
}

TEST_F(DemoSound, TheRunEndsNearlySilent) {
  const std::size_t from = At(Mark::MovieEnd, 0.1);
  ASSERT_LT(from, run_->mono.size());
  float peak = 0.0f;
  for (std::size_t i = from; i < run_->mono.size(); ++i) peak = std::max(peak, std::abs(run_->mono[i]));
  EXPECT_LE(peak, 1e-3f) << "after the movie ends";
  std::printf("peak after the movie: %.1f dB\n", peak > 0 ? 20.0 * std::log10(peak) : TestSupport::kSilenceDb);
}

}  // namespace
