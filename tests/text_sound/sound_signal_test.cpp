// The sound channels on the real mixer, rendered offline 800 frames per game frame, and the mix
// analysed: music lowered under a voice and raised again after it, a muted character's voice
// absent from the output while another character's is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_test_support.h"
#include "engine/audio/mixer.h"
#include "engine/audio/open_clip.h"
#include "engine/loop/frame_loop.h"
#include "support/tone_level.h"
#include "text_sound/sound_manager.h"

namespace {

using ADV::Manager::SoundManager;

constexpr int kRate = Engine::Audio::Mixer::kSampleRate;
constexpr int kFrameSamples = kRate / 60;
constexpr double kMusicHz = 440, kVoiceHz = 1000;

class SoundSignal : public testing::Test {
 protected:
  void SetUp() override {
    // 4 s of music looping whole; voices of 1 s.
    clips_["music"] = Tone("music", kMusicHz, 4);
    clips_["mio_001"] = Tone("mio_001", kVoiceHz, 1);
    clips_["ren_001"] = Tone("ren_001", kVoiceHz, 1);
    ADV::Manager::SoundContext context;
    context.loop = &loop_;
    context.loadClip = [this](std::string_view name, bool) { return clips_[std::string(name)]; };
    context.plainMusic = [] { return false; };
    context.characterNo = [](std::string_view file) { return file.starts_with("mio_") ? 0 : file.starts_with("ren_") ? 1 : -1; };
    context.interpreterSkip = [] { return -1; };
    context.settings = &settings_;
    settings_.bgmVolume = 0.8f;
    Make(std::move(context));
  }
  void Make(ADV::Manager::SoundContext context) {
    sound_ = std::make_unique<SoundManager>(mixer_, std::move(context), SoundManager::Layout{});
    sound_->SetVolumes(settings_.bgmVolume, settings_.seVolume, settings_.seVolume, settings_.voiceVolume);
  }
  static Engine::Audio::ClipHandle Tone(const std::string& name, double hz, int seconds) {
    const auto samples = AudioTest::Sine(kRate * seconds, 1, kRate, hz, 0.5);
    return Engine::Audio::OpenClip(AudioTest::MakeWav(samples, 1, kRate, AudioTest::Encoding::F32), name);
  }
  // Game frames, each followed by its 800 frames of sound.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop_.RunLogicalFrame();
      loop_.EndFrame();
      mixer_.Update();
      const std::size_t at = mix_.size();
      mix_.resize(at + 2 * kFrameSamples);
      mixer_.Render(mix_.data() + at, kFrameSamples);
    }
  }
  std::size_t Now() const { return mix_.size() / 2; }
  // The level of `hz` over the `frames` game frames before now.
  // As the peak amplitude of that sine, so that levels compare as ratios.
  double Recent(double hz, int frames) const {
    const std::size_t from = Now() - std::size_t(frames) * kFrameSamples;
    const std::span<const float> recent(mix_.data() + 2 * from, 2 * (Now() - from));
    return std::pow(10.0, TestSupport::ToneLevelDb(TestSupport::MonoOf(recent), kRate, hz) / 20.0);
  }

  Engine::FrameLoop loop_;
  Engine::Audio::Mixer mixer_;
  ADV::Manager::PlaySettings settings_;
  std::map<std::string, Engine::Audio::ClipHandle> clips_;
  std::unique_ptr<SoundManager> sound_;
  std::vector<float> mix_;
};

TEST_F(SoundSignal, MusicIsLoweredUnderAVoiceAndRaisedAfterIt) {
  settings_.bgmAutoAdjust = true;
  sound_->GetBGM(0)->Play("music");
  Frames(30);
  const double before = Recent(kMusicHz, 20);
  ASSERT_GT(before, 0.1) << "the music sounds";
  sound_->PlayVoices({"mio_001"});
  Frames(30);  // the 0.1 s fade down is over
  const double under = Recent(kMusicHz, 20);
  EXPECT_GT(Recent(kVoiceHz, 20), 0.2) << "the voice sounds";
  EXPECT_NEAR(under / before, 0.5, 0.05) << "half the music volume under the voice";
  Frames(60);  // the voice has ended and the 0.2 s fade up is over
  EXPECT_LT(Recent(kVoiceHz, 20), 0.01);
  EXPECT_NEAR(Recent(kMusicHz, 20) / before, 1.0, 0.05) << "back to the music volume";
}

TEST_F(SoundSignal, WithoutTheSettingTheMusicStaysUnderAVoice) {
  sound_->GetBGM(0)->Play("music");
  Frames(30);
  const double before = Recent(kMusicHz, 20);
  sound_->PlayVoices({"mio_001"});
  Frames(30);
  EXPECT_NEAR(Recent(kMusicHz, 20) / before, 1.0, 0.05);
}

TEST_F(SoundSignal, AMutedCharactersVoiceIsNotHeard) {
  settings_.characterVoiceMuteList[0] = true;
  sound_->PlayVoices({"mio_001"});
  Frames(20);
  EXPECT_LT(Recent(kVoiceHz, 15), 0.001) << "mio_ is muted";
  sound_->PlayVoices({"ren_001"});
  Frames(20);
  EXPECT_GT(Recent(kVoiceHz, 15), 0.2) << "ren_ is not";
}

}  // namespace
