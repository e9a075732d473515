// The channel groups: the layout's counts, stop-all, voices by list, the lowering of the music
// under voices, and the restore of channel 0's music and stream effect.
#include "text_sound/sound_manager.h"

#include "engine/ui/screen_config.h"
#include "sound_test_support.h"

namespace {

using ADV::Manager::BGMState;
using ADV::Manager::SoundManager;
using ADV::Manager::SoundState;
using SoundTest::SoundFixture;

class SoundManagerTest : public SoundFixture {};

TEST_F(SoundManagerTest, LayoutCountsAndLoops) {
  Engine::UI::ScreenConfig config;
  config.Set("sound.bgmChannels", 2.0);
  // Counts are held between 1 and kMaxChannels, so 99 comes down to the maximum and the 0 below
  // goes up to 1. Keys left unset, such as the stream-effect count and the music loop, keep their
  // defaults.
  config.Set("sound.seChannels", 99.0);
  config.Set("sound.voiceChannels", 0.0);
  config.Set("sound.streamSeLoop", false);
  const SoundManager::Layout layout = SoundManager::Layout::Read(config);
  EXPECT_EQ(layout.bgmChannels, 2);
  EXPECT_EQ(layout.streamSeChannels, 1);
  EXPECT_EQ(layout.seChannels, SoundManager::kMaxChannels);
  EXPECT_EQ(layout.voiceChannels, 1);
  EXPECT_TRUE(layout.bgmLoop);
  EXPECT_FALSE(layout.streamSeLoop);
  Make(layout);
  EXPECT_NE(sound->GetBGM(1), nullptr);
  EXPECT_EQ(sound->GetBGM(2), nullptr);
  EXPECT_EQ(sound->GetVoice(-1), nullptr);
  EXPECT_FALSE(StreamSe(0).loop);
  EXPECT_FALSE(Se(0).loop);
}

TEST_F(SoundManagerTest, PlayVoicesStartsEachFileOnItsChannelAtOnce) {
  sound->PlayVoices({"mio_001", "ren_001", "door"});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Voice(i).playing) << i;
  EXPECT_EQ(Voice(1).File(), "ren_001");
  EXPECT_FALSE(Voice(3).playing);
  EXPECT_TRUE(sound->IsPlayingVoice());
  sound->StopVoices();
  EXPECT_FALSE(sound->IsPlayingVoice());
  // Channel 7 still gets its file, and the files beyond the last channel must not make the call
  // fail.
  sound->PlayVoices(std::vector<std::string>(12, "mio_002"));  // more files than channels
  EXPECT_TRUE(Voice(7).playing);
}

TEST_F(SoundManagerTest, StopAllFadesTheMusicAndStopsTheRest) {
  // plainMusic is false in the fixture, so music runs on the intro-loop player and the checks read
  // IntroLoop(0), not Plain(0).
  sound->GetBGM(0)->Play("bgm_town");
  sound->GetStreamSE(0)->Play("se_rain");
  sound->GetSE(1)->Play("se_door");
  sound->GetVoice(0)->Play("mio_001");
  sound->StopAll();
  EXPECT_TRUE(sound->GetBGM(0)->FadingOut);
  EXPECT_FLOAT_EQ(IntroLoop(0).fadeOutSeconds, SoundManager::kStopAllFadeSeconds);
  EXPECT_FALSE(StreamSe(0).playing);
  EXPECT_FALSE(Se(1).playing);
  EXPECT_FALSE(Voice(0).playing);
  // This has to outlast kStopAllFadeSeconds; a longer fade there needs more frames here.
  Frames(Seconds(0.6));
  EXPECT_FALSE(IntroLoop(0).playing);
  EXPECT_EQ(sound->GetBGMState(), BGMState{});
}

TEST_F(SoundManagerTest, MusicIsLoweredWhileAVoicePlaysAndComesBackAfter) {
  settings.bgmAutoAdjust = true;
  settings.bgmVolume = 0.8f;
  sound->UpdateBGMVolume();
  sound->GetBGM(0)->Play("bgm_town");
  sound->GetVoice(0)->Play("mio_001");
  // Six frames for the 0.1 s fade down and two to spare. The music volume 0.8 is halved to 0.4
  // under the voice.
  Frames(Seconds(0.1) + 2);
  EXPECT_TRUE(sound->BGMAdjustFlag);
  EXPECT_FLOAT_EQ(IntroLoop(0).volume, 0.4f);
  EXPECT_FLOAT_EQ(IntroLoop(1).volume, 0.4f) << "every music channel";
  Voice(0).End();
  // Six frames after the voice ends the music is still rising, so it is above 0.4 and the flag is
  // not checked yet. The twelve frames below complete the rise.
  Frames(Seconds(0.1));
  EXPECT_GT(IntroLoop(0).volume, 0.4f);
  Frames(Seconds(0.2));
  EXPECT_FALSE(sound->BGMAdjustFlag);
  EXPECT_FLOAT_EQ(IntroLoop(0).volume, 0.8f);
}

TEST_F(SoundManagerTest, MusicChangedUnderAVoiceStaysLowered) {
  settings.bgmAutoAdjust = true;
  settings.bgmVolume = 0.8f;
  sound->UpdateBGMVolume();
  sound->GetVoice(0)->Play("mio_001");
  // The lowering is complete before the new music starts, and no frame runs between Play and the
  // check: the new music must begin at 0.4 and not drop to it from 0.8.
  Frames(Seconds(0.2));
  sound->GetBGM(0)->Play("bgm_night");
  EXPECT_FLOAT_EQ(IntroLoop(0).volume, 0.4f);
}

TEST_F(SoundManagerTest, WithoutTheSettingTheMusicKeepsItsVolume) {
  settings.bgmVolume = 0.8f;
  sound->UpdateBGMVolume();
  sound->GetBGM(0)->Play("bgm_town");
  sound->GetVoice(0)->Play("mio_001");
  Frames(Seconds(0.5));
  EXPECT_FALSE(sound->BGMAdjustFlag);
  EXPECT_FLOAT_EQ(IntroLoop(0).volume, 0.8f);
}

TEST_F(SoundManagerTest, RestoredStreamEffectSoundsAgainUnlessItWasOnlyLoaded) {
  sound->RestoreStreamSEState(SoundState{"se_rain", false});
  EXPECT_TRUE(StreamSe(0).playing);
  EXPECT_EQ(sound->GetStreamSEState(), (SoundState{"se_rain", false}));
  // The play count tells a sound left running from one started again, which the playing flag alone
  // would not show.
  const int plays = StreamSe(0).plays;
  sound->RestoreStreamSEState(SoundState{"se_rain", false});
  EXPECT_EQ(StreamSe(0).plays, plays) << "the rain already falling goes on";
  // The true mark means loaded but never started, so the restore changes the file and leaves the
  // player silent.
  sound->RestoreStreamSEState(SoundState{"se_wind", true});
  EXPECT_FALSE(StreamSe(0).playing);
  EXPECT_EQ(StreamSe(0).File(), "se_wind");
}

TEST_F(SoundManagerTest, TheSavedMusicIsTheOneWaitingForAFadeout) {
  sound->GetBGM(0)->Play("bgm_town");
  sound->GetBGM(0)->Fadeout(0.5f, nullptr);
  // The fade-out of bgm_town is still running, so bgm_night waits for it; the saved state names
  // the waiting music, not the fading one.
  sound->GetBGM(0)->Play("bgm_night");
  EXPECT_EQ(sound->GetBGMState(), (BGMState{"bgm_night", false}));
}

TEST_F(SoundManagerTest, RestoredMusicPlaysOnChannelZero) {
  sound->RestoreBGMState(BGMState{"bgm_town", false});
  EXPECT_EQ(IntroLoop(0).File(), "bgm_town");
  EXPECT_EQ(sound->GetBGMState(), (BGMState{"bgm_town", false}));
}

}  // namespace
