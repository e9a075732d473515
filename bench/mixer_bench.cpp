// The mixer's cost on the audio thread and its start latency. A 10 ms period (480 frames) of
// 16 channels: 2 streamed Ogg Vorbis music tracks at 44.1 kHz, 6 effects and 8 voices (decoded
// whole; the voices at 22.05 kHz, so 10 channels resample). Reported as the share of one core
// that mixing in real time takes, with the C++ allocations per period (none are wanted). Then
// the frames between the command that starts a short effect and its first sample in the output.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"

#include <memory>
#include <vector>

#include "engine/audio/audio_test_support.h"
#include "engine/audio/pcm_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/open_clip.h"

namespace {

using Engine::Audio::ClipHandle;
using Engine::Audio::Mixer;

constexpr int kPeriod = 480;

struct Scene {
  Mixer mixer;
  std::vector<std::unique_ptr<Engine::Audio::IAudioPlayer>> players;
  std::vector<std::unique_ptr<Engine::Audio::IIntroLoopPlayer>> music;
};

ClipHandle Music(double frequency) {
  const std::vector<float> tone = AudioTest::Sine(20 * 44100, 2, 44100, frequency, 0.2);
  return Engine::Audio::OpenClip(AudioTest::EncodeVorbis(tone, 2, 44100, {"LOOPSTART=44100", "LOOPLENGTH=441000"}), "music.ogg");
}

ClipHandle Short(int rate, int channels, double frequency, const char* name) {
  const std::vector<float> tone = AudioTest::Sine(rate, channels, rate, frequency, 0.05);
  return Engine::Audio::OpenClip(AudioTest::MakeWav(tone, channels, rate, AudioTest::Encoding::S16), name);
}

void Fill(Scene& scene) {
  for (const double frequency : {220.0, 330.0}) {
    scene.music.push_back(scene.mixer.CreateIntroLoopPlayer());
    scene.music.back()->Play(Music(frequency), 0.0f);
  }
  const ClipHandle effect = Short(48000, 2, 880.0, "effect.wav");
  const ClipHandle voice = Short(22050, 1, 200.0, "voice.wav");
  for (int i = 0; i < 14; ++i) {
    auto player = scene.mixer.CreatePlayer();
    player->SetClip(i < 6 ? effect : voice);
    player->SetLoop(true);  // every channel sounds in every period
    player->SetPan(float(i % 3) - 1.0f);
    player->Play();
    scene.players.push_back(std::move(player));
  }
  scene.mixer.Update();
}

void BM_MixSixteenChannels(benchmark::State& state) {
  Scene scene;
  Fill(scene);
  std::vector<float> out(2 * kPeriod);
  std::size_t allocations = 0;
  for (auto _ : state) {
    Engine::Testing::AllocationScope scope;
    scene.mixer.Render(out.data(), kPeriod);
    allocations += scope.Count();
    benchmark::DoNotOptimize(out.data());
  }
  // Time per period over the period's 10 ms, in per cent.
  state.counters["core_percent"] =
      benchmark::Counter(double(state.iterations()) * 1e-4, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_period"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_MixSixteenChannels)->Unit(benchmark::kMicrosecond);

void BM_EffectStartLatency(benchmark::State& state) {
  Scene scene;
  Fill(scene);
  std::vector<float> level(4800, 0.5f);
  const ClipHandle effect = std::make_shared<Engine::Audio::PcmClip>("click", Engine::Audio::AudioFormat{48000, 1},
                                                                     std::move(level), std::nullopt);
  auto player = scene.mixer.CreatePlayer();
  player->SetClip(effect);
  // The effect alone on the right: the other channels to the left, the music silent.
  player->SetPan(1.0f);
  for (auto& other : scene.players) other->SetPan(-1.0f);
  for (auto& music : scene.music) music->SetVolume(0.0f);
  scene.mixer.Update();
  std::vector<float> out(2 * kPeriod);
  for (int i = 0; i < 4; ++i) scene.mixer.Render(out.data(), kPeriod);  // the gain glides settle
  std::int64_t worst = 0;
  for (auto _ : state) {
    player->Play();
    scene.mixer.Update();
    std::int64_t frames = 0;
    for (bool heard = false; !heard && frames < 100 * kPeriod; frames += kPeriod) {
      scene.mixer.Render(out.data(), kPeriod);
      for (int f = 0; f < kPeriod && !heard; ++f) {
        if (out[std::size_t(2 * f + 1)] != 0.0f) {
          heard = true;
          frames += f - kPeriod;
        }
      }
    }
    worst = std::max(worst, frames);
    player->Stop();
    scene.mixer.Update();
    scene.mixer.Render(out.data(), kPeriod);
  }
  state.counters["worst_frames_after_command"] = double(worst);
  state.counters["period_frames"] = kPeriod;
}
BENCHMARK(BM_EffectStartLatency)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
