// The mixed signal, rendered offline and analysed: intro once then the loop section without a
// gap or a click, fades that reach silence where they should, pan, clamped volumes and gain
// changes that glide instead of stepping.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"
#include "engine/audio/open_clip.h"
#include "engine/audio/pcm_clip.h"

namespace {

using Engine::Audio::AudioFormat;
using Engine::Audio::ClipHandle;
using Engine::Audio::LoopSection;
using Engine::Audio::Mixer;
using Engine::Audio::PcmClip;

constexpr int kRate = 48000;

ClipHandle Pcm(std::vector<float> samples, int channels, std::optional<LoopSection> loop = std::nullopt,
               int rate = kRate) {
  return std::make_shared<PcmClip>("test", AudioFormat{rate, channels}, std::move(samples), loop);
}

// A level that stays put: the gain applied to it is the output.
ClipHandle Level(float value, int frames = kRate) { return Pcm(std::vector<float>(std::size_t(frames), value), 1); }

TEST(MixerSignal, IntroPlaysOnceThenTheLoopSectionRepeatsSampleExactly) {
  // Three seconds (streamed, not decoded whole): an intro at one pitch, the loop at another.
  std::vector<float> samples = AudioTest::Sine(kRate, 1, kRate, 330.0, 0.4);
  const std::vector<float> loop = AudioTest::Sine(2 * kRate, 1, kRate, 440.0, 0.4);
  samples.insert(samples.end(), loop.begin(), loop.end());
  const ClipHandle clip = Engine::Audio::OpenClip(
      AudioTest::EncodeVorbis(samples, 1, kRate, {"LOOPSTART=48000", "LOOPLENGTH=96000"}), "intro_loop.ogg");
  ASSERT_TRUE(clip);
  ASSERT_TRUE(clip->Loop());
  ASSERT_EQ(clip->LengthFrames(), 3 * kRate);
  // The expected waveform: the decoded file once, then its loop section again and again.
  const std::vector<float> decoded = AudioTest::DecodeAll(*clip);
  ASSERT_EQ(decoded.size(), std::size_t(3 * kRate));
  std::vector<float> expected = decoded;
  for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), decoded.begin() + kRate, decoded.end());

  Mixer mixer;
  auto player = mixer.CreateIntroLoopPlayer();
  player->Play(clip, 0.0f);
  const std::vector<float> out = AudioTest::Render(mixer, int(expected.size()));
  const std::vector<float> left = AudioTest::Channel(out, 0);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NEAR(left[i], expected[i], 1e-4f) << "frame " << i << " (the loop starts again at 144000, 240000)";
  }
  EXPECT_EQ(AudioTest::Channel(out, 1), left);
  mixer.Update();
  EXPECT_TRUE(player->IsPlaying());
}

TEST(MixerSignal, ResampledLoopHasNoGapAndNoClick) {
  // At 44.1 kHz the resampler runs across the loop point; the loop holds whole periods of a
  // tone that the intro leads into in phase, so the ideal output is one unbroken sine.
  constexpr int kSourceRate = 44100;
  constexpr double kTone = 441.0;  // 100 samples a period
  const std::vector<float> samples = AudioTest::Sine(3 * kSourceRate, 2, kSourceRate, kTone, 0.5);
  const ClipHandle clip = Pcm(samples, 2, LoopSection{kSourceRate, kSourceRate}, kSourceRate);
  Mixer mixer;
  auto player = mixer.CreateIntroLoopPlayer();
  player->Play(clip, 0.0f);
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 5 * kRate), 0);
  // Past the filter's start-up, every frame lies on the ideal sine (the loop points are at 2 s and 3 s).
  const double step = 2.0 * std::acos(-1.0) * kTone / kRate;
  double worst = 0.0;
  for (std::size_t i = 100; i < left.size(); ++i) {
    worst = std::max(worst, std::abs(left[i] - 0.5 * std::sin(step * double(i))));
  }
  EXPECT_LT(worst, 2e-3);
}

struct RateCase {
  int rate;
  double tone;
  float lowest;  // the peak out must lie in [lowest, highest]
  float highest;
};

TEST(MixerSignal, ResamplingKeepsTonesBelowTheOutputNyquistAndRemovesThoseAbove) {
  const RateCase cases[] = {
      {44100, 1000.0, 0.495f, 0.505f}, {22050, 5000.0, 0.49f, 0.51f}, {96000, 1000.0, 0.495f, 0.505f},
      {96000, 30000.0, 0.0f, 0.01f},  // would alias to 18 kHz at full level without the cut
      {8000, 3000.0, 0.48f, 0.52f},
  };
  for (const RateCase& c : cases) {
    Mixer mixer;
    auto player = mixer.CreatePlayer();
    player->SetClip(Pcm(AudioTest::Sine(c.rate, 1, c.rate, c.tone, 0.5), 1, std::nullopt, c.rate));
    player->Play();
    const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, kRate / 2), 0);
    const float peak = AudioTest::Peak(left, 200);
    EXPECT_GE(peak, c.lowest) << c.rate << " Hz, tone " << c.tone;
    EXPECT_LE(peak, c.highest) << c.rate << " Hz, tone " << c.tone;
  }
}

TEST(MixerSignal, FadeOutReachesSilenceAtItsEnd) {
  Mixer mixer;
  auto player = mixer.CreateIntroLoopPlayer();
  player->Play(Level(0.5f), 0.0f);
  AudioTest::Render(mixer, 4800);
  player->Stop(0.5f);
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, kRate), 0);
  for (std::size_t i = 1; i < 24000; ++i) ASSERT_LE(left[i], left[i - 1]) << "frame " << i;
  EXPECT_NEAR(left[11999], 0.25f, 1e-3f);  // linear in samples: half way, half the level
  EXPECT_NEAR(left[23998], 0.0f, 1e-4f);
  EXPECT_EQ(AudioTest::Peak(left, 23999), 0.0f);
  mixer.Update();
  EXPECT_FALSE(player->IsPlaying());
}

TEST(MixerSignal, FadeInRisesLinearlyOverItsLength) {
  Mixer mixer;
  auto player = mixer.CreateIntroLoopPlayer();
  player->Play(Level(0.5f), 0.25f);
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 24000), 0);
  EXPECT_LT(left[0], 1e-4f);
  EXPECT_NEAR(left[5999], 0.25f, 1e-3f);
  EXPECT_NEAR(left[11999], 0.5f, 1e-4f);
  EXPECT_NEAR(left[20000], 0.5f, 1e-6f);
}

TEST(MixerSignal, PausedFadeGoesSilentAndResumeGoesOn) {
  Mixer mixer;
  auto player = mixer.CreateIntroLoopPlayer();
  player->Play(Level(0.5f), 0.0f);
  AudioTest::Render(mixer, 800);
  player->Pause(0.1f);
  EXPECT_FALSE(player->IsPlaying());
  const std::vector<float> paused = AudioTest::Channel(AudioTest::Render(mixer, 9600), 0);
  EXPECT_EQ(AudioTest::Peak(paused, 4800), 0.0f);
  player->Resume(0.1f);
  EXPECT_TRUE(player->IsPlaying());
  const std::vector<float> resumed = AudioTest::Channel(AudioTest::Render(mixer, 9600), 0);
  EXPECT_LT(resumed[0], 0.01f);
  EXPECT_NEAR(resumed[5000], 0.5f, 1e-6f);
}

struct PanCase {
  float pan;
  float left;
  float right;
};

TEST(MixerSignal, PanBalancesTheSides) {
  const PanCase cases[] = {{-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f},
                           {-0.5f, 1.0f, 0.5f}, {-7.0f, 1.0f, 0.0f}};
  for (const PanCase& c : cases) {
    Mixer mixer;
    auto player = mixer.CreatePlayer();
    player->SetClip(Level(0.5f));
    player->SetPan(c.pan);
    player->Play();
    const std::vector<float> out = AudioTest::Render(mixer, 4800);
    const std::vector<float> left = AudioTest::Channel(out, 0);
    const std::vector<float> right = AudioTest::Channel(out, 1);
    EXPECT_FLOAT_EQ(AudioTest::Peak(left), 0.5f * c.left) << "pan " << c.pan;
    EXPECT_FLOAT_EQ(AudioTest::Peak(right), 0.5f * c.right) << "pan " << c.pan;
  }
}

struct VolumeCase {
  float asked;
  float kept;
};

TEST(MixerSignal, VolumesAreClamped) {
  const VolumeCase cases[] = {{-5.0f, 0.0f}, {1000.0f, 1.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}};
  for (const VolumeCase& c : cases) {
    Mixer mixer;
    auto player = mixer.CreatePlayer();
    player->SetClip(Level(0.5f));
    player->SetVolume(c.asked);
    EXPECT_EQ(player->Volume(), c.kept) << c.asked;
    player->Play();
    const std::vector<float> out = AudioTest::Render(mixer, 4800);
    EXPECT_FLOAT_EQ(AudioTest::Peak(out), 0.5f * c.kept) << c.asked;
  }
}

TEST(MixerSignal, VolumeChangesGlideOverFiveMilliseconds) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(Level(0.5f));
  player->Play();
  AudioTest::Render(mixer, 800);
  player->SetVolume(0.0f);
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 800), 0);
  float largestStep = 0.5f - left[0];
  for (std::size_t i = 1; i < left.size(); ++i) largestStep = std::max(largestStep, left[i - 1] - left[i]);
  EXPECT_LT(largestStep, 0.5f / 240 + 1e-5f);
  EXPECT_GT(left[200], 0.0f);
  EXPECT_EQ(AudioTest::Peak(left, 240), 0.0f);
}

TEST(MixerSignal, MonoPlaysOnBothSidesAndChannelsAddUp) {
  Mixer mixer;
  auto first = mixer.CreatePlayer();
  auto second = mixer.CreatePlayer();
  first->SetClip(Level(0.25f));
  second->SetClip(Level(0.5f));
  first->Play();
  second->Play();
  const std::vector<float> out = AudioTest::Render(mixer, 1600);
  EXPECT_FLOAT_EQ(out[1000], 0.75f);
  EXPECT_FLOAT_EQ(out[1001], 0.75f);
}

}  // namespace
