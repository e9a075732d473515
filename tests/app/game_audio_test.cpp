// The run's sounds by name from a game's resources (the sound fixture game): music with its loop
// section, an effect, a voice, and a name that is not there.
#include "app/game_audio.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "persist/resource_manager.h"

namespace {

namespace fs = std::filesystem;

class GameAudioClips : public testing::Test {
 protected:
  GameAudioClips() {
    const fs::path game = fs::path(ADVPLAY_SOURCE_DIR) / "tests/fixtures/sound_game";
    ResourceManager::Reset();
    ResourceManager::SetEnvironment({game, fs::temp_directory_path() / "advplay_game_audio", {"advplay"}, game});
    ResourceManager::Initialize("", false);
  }
  ~GameAudioClips() override { ResourceManager::Reset(); }
};

TEST_F(GameAudioClips, SoundsLoadByName) {
  const auto music = App::GameAudio::LoadClip("bgm_evening", true);
  ASSERT_TRUE(music);
  ASSERT_TRUE(music->Loop());
  EXPECT_EQ(music->Loop()->start, 88200);
  EXPECT_EQ(music->Loop()->length, 176400);
  EXPECT_EQ(music->Format().sampleRate, 44100);
  const auto effect = App::GameAudio::LoadClip("se_chime", false);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Format(), (Engine::Audio::AudioFormat{22050, 1}));
  const auto voice = App::GameAudio::LoadClip("mio_001", false);
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->Format().sampleRate, 48000);
}

TEST_F(GameAudioClips, AMissingSoundIsNullAndSaysWhichOne) {
  Engine::Log::Capture log;
  EXPECT_FALSE(App::GameAudio::LoadClip("no_such_sound", false));
  EXPECT_TRUE(log.Contains("no_such_sound"));
  // A WAV is no intro/loop music asset.
  EXPECT_FALSE(App::GameAudio::LoadClip("se_chime", true));
}

TEST(GameAudioCapture, AWindowKeepsTheFrameLimitAndAMarginWithinBounds) {
  constexpr std::int64_t kSecond = 48000;
  const struct {
    std::int64_t gameFrames;
    std::int64_t captureFrames;
  } cases[] = {
      {-1, App::GameAudio::kDefaultCaptureFrames},  // no limit given
      {0, 11 * kSecond},
      {600, 21 * kSecond},
      {601, 21 * kSecond},  // part of a second rounds up
      {60 * 60 * 60, 30 * 60 * kSecond},  // an hour asked for: half an hour kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(App::GameAudio::WindowedCaptureFrames(c.gameFrames), c.captureFrames) << c.gameFrames;
  }
}

}  // namespace
