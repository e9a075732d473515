// Effect, stream-effect and voice channels: loading and starting, the per-character factor and
// mute, fades and what ends them, the saved state.
#include "text_sound/sound_controller.h"

#include "sound_test_support.h"

namespace {

using ADV::Manager::SoundController;
using ADV::Manager::SoundState;
using SoundTest::SoundFixture;

// V(i) is the channel's controller and Voice(i) the fake player behind it: tests act through the
// first and read from the second what reached the output.
class SoundControllerTest : public SoundFixture {
 protected:
  // GetVoice gives null for an index outside the layout, so i must name an existing channel.
  SoundController& V(int i) { return *sound->GetVoice(i); }
};

TEST_F(SoundControllerTest, LoadedSoundWaitsForPlayAndStartsOnce) {
  settings.characterVoiceVolumeList = {0.5f, 1.0f};
  V(0).Load("mio_001");
  EXPECT_FALSE(Voice(0).playing);
  EXPECT_FALSE(V(0).isPlaying());
  EXPECT_EQ(V(0).GetSoundState(), (SoundState{"mio_001", true}));
  V(0).Play();
  EXPECT_TRUE(Voice(0).playing);
  EXPECT_FLOAT_EQ(Voice(0).volume, 0.5f) << "voice volume 1 × the character's 0.5";
  EXPECT_TRUE(V(0).GetSoundState().IsPause) << "the mark of a planned voice stays";
  V(0).Play();
  EXPECT_EQ(Voice(0).plays, 1) << "nothing is loaded any more";
}

TEST_F(SoundControllerTest, CharacterFactorAndMuteByFileName) {
  settings.voiceVolume = 0.8f;
  settings.characterVoiceVolumeList = {0.5f, 0.25f, 0.75f};
  settings.characterVoiceMuteList = {false, true, false};
  // The group volume changed after the manager was built, so it is passed on here before anything
  // plays. The expected volumes are then 0.8 × 0.5 = 0.4 for mio_ and 0.8 × 0.75 = 0.6 for a file
  // of no character.
  sound->UpdateVoiceVolume();
  struct Case {
    const char* file;
    bool plays;
    float volume;
  };
  // ren_ is character 1 (muted); a name of no character takes the last entries.
  for (const Case& c : {Case{"mio_002", true, 0.4f}, Case{"ren_002", false, 0}, Case{"door", true, 0.6f}}) {
    // Without this stop the muted case would find the previous sound still playing and its state
    // still on the channel.
    V(1).Stop();
    V(1).Play(c.file);
    EXPECT_EQ(Voice(1).playing, c.plays) << c.file;
    if (c.plays) {
      EXPECT_FLOAT_EQ(Voice(1).volume, c.volume) << c.file;
      EXPECT_EQ(V(1).GetSoundState(), (SoundState{c.file, false}));
    } else {
      EXPECT_EQ(V(1).GetSoundState(), SoundState{}) << "a muted sound leaves the channel as it was";
    }
  }
}

TEST_F(SoundControllerTest, ResumingASoundOfACharacterMutedSinceStopsIt) {
  V(0).Play("mio_003");
  V(0).Pause();
  EXPECT_TRUE(V(0).isPlaying()) << "a paused sound counts as playing";
  // The mute comes while the sound is paused, so only UnPause can act on it.
  settings.characterVoiceMuteList[0] = true;
  V(0).UnPause();
  EXPECT_FALSE(V(0).isPlaying());
  EXPECT_EQ(V(0).GetSoundState(), SoundState{});
}

TEST_F(SoundControllerTest, FadeoutStopsAndContinuesOnce) {
  sound->GetSE(0)->Play("se_door");
  int continued = 0;
  sound->GetSE(0)->Fadeout(0.5f, [&] { ++continued; });
  // 15 of the fade's 30 frames: the volume must lie strictly between its ends. The 30 frames below
  // then carry it past the end.
  Frames(Seconds(0.25));
  EXPECT_LT(Se(0).volume, 1.0f);
  EXPECT_GT(Se(0).volume, 0.0f);
  EXPECT_EQ(continued, 0);
  Frames(Seconds(0.5));
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(Se(0).playing);
  EXPECT_EQ(sound->GetSE(0)->GetSoundState(), SoundState{});
  // Nothing plays any more, yet the continuation still has to run, and no frame is stepped for it.
  sound->GetSE(0)->Fadeout(0, [&] { ++continued; });
  EXPECT_EQ(continued, 2) << "a fade of no time ends inside the call";
}

TEST_F(SoundControllerTest, ASoundStartedDuringAFadeIsNotFadedOrStoppedByIt) {
  V(0).Play("mio_004");
  int continued = 0;
  V(0).Fadeout(0.5f, [&] { ++continued; });
  // Five frames are about 0.08 s of the 0.5 s, so the fade is still under way when the next sound
  // starts.
  Frames(5);
  V(0).Play("mio_005");
  EXPECT_EQ(continued, 1) << "the fade ends first";
  // This goes well past the moment the old fade would have ended; a leftover would show as a
  // second continuation, a stopped player or a lowered volume.
  Frames(Seconds(1));
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(Voice(0).playing);
  EXPECT_FLOAT_EQ(Voice(0).volume, 1.0f);
}

TEST_F(SoundControllerTest, LoadSoundStateLoadsWithoutPlayingAndKeepsAHeldFile) {
  SoundController& streamSe = *sound->GetStreamSE(0);
  SoundState state{"se_rain", false};
  streamSe.LoadSoundState(state);
  EXPECT_FALSE(StreamSe(0).playing);
  EXPECT_EQ(StreamSe(0).File(), "se_rain");
  state.FileName = "changed";
  EXPECT_EQ(streamSe.GetSoundState(), (SoundState{"se_rain", false})) << "a copy, not the caller's record";
  const int clipsSet = StreamSe(0).clipsSet;
  // Same file but a different pause mark: the file name alone decides whether the clip is set
  // again.
  streamSe.LoadSoundState(SoundState{"se_rain", true});
  EXPECT_EQ(StreamSe(0).clipsSet, clipsSet) << "the file the channel holds is not loaded again";
  streamSe.LoadSoundState(SoundState{});
  EXPECT_EQ(streamSe.GetSoundState(), SoundState{});
}

TEST_F(SoundControllerTest, AGroupVolumeChangeKeepsTheCharacterFactor) {
  settings.characterVoiceVolumeList = {0.5f};
  V(0).Play("mio_006");
  sound->SetVoiceVolume(0.6f);
  // 0.6 for the group × 0.5 for character 0; a change that wrote the group volume straight to the
  // player would give 0.6.
  EXPECT_FLOAT_EQ(Voice(0).volume, 0.3f);
}

TEST_F(SoundControllerTest, TheTraceHearsOfStartsStopsAndEnds) {
  V(0).Play("mio_007");
  // Starting on a busy channel reports the stop of the old sound before the start of the new one.
  V(0).Play("mio_008");
  Voice(0).End();
  // The player has run out by itself; the channel notices this on the next frame and reports it as
  // a stop.
  Frames(1);
  sound->GetSE(2)->Load("se_bell");
  sound->GetSE(2)->Stop();
  EXPECT_EQ(events, (std::vector<std::string>{"start voice0 mio_007", "stop voice0 mio_007", "start voice0 mio_008",
                                              "stop voice0 mio_008"}))
      << "a sound only loaded never started";
}

}  // namespace
