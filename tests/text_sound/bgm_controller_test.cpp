// Music channels: both back-ends, missing tracks, fades and their continuations, music asked for
// during a fade-out, pause and the restore of a saved state.
#include "text_sound/bgm_controller.h"

#include "engine/core/log.h"
#include "sound_test_support.h"

namespace {

using ADV::Manager::BGMController;
using ADV::Manager::BGMState;
using SoundTest::SoundFixture;

// Looks the channel up at each call instead of keeping a reference, so a test can call Make()
// halfway through and go on using Bgm().
class BGMControllerTest : public SoundFixture {
 protected:
  BGMController& Bgm() { return *sound->GetBGM(0); }
};

TEST_F(BGMControllerTest, IntroLoopTrackStartsAtTheGroupVolumeWithoutFadeIn) {
  settings.bgmVolume = 0.6f;
  // The setting is pushed before the music starts, so the 0.6 checked below has to arrive with the
  // start itself.
  sound->UpdateBGMVolume();
  Bgm().Play("bgm_town");
  EXPECT_EQ(IntroLoop(0).File(), "bgm_town");
  EXPECT_FLOAT_EQ(IntroLoop(0).fadeInSeconds, 0.0f);
  EXPECT_FLOAT_EQ(IntroLoop(0).volume, 0.6f);
  EXPECT_EQ(clips.loaded, (std::vector<std::string>{"bgm_town (intro/loop)"}));
  EXPECT_FALSE(Plain(0).playing);
  EXPECT_EQ(Bgm().GetBGMState(), (BGMState{"bgm_town", false}));
  EXPECT_EQ(events, (std::vector<std::string>{"start bgm0 bgm_town"}));
}

TEST_F(BGMControllerTest, PlainClipWhileTheExternalFolderIsInUse) {
  // No Make() follows here: the flag has to take effect on the sound object the fixture already
  // holds.
  plainMusic = true;
  settings.bgmVolume = 0.6f;
  sound->UpdateBGMVolume();
  Bgm().Play("bgm_town");
  EXPECT_EQ(Plain(0).File(), "bgm_town");
  EXPECT_TRUE(Plain(0).playing);
  EXPECT_TRUE(Plain(0).loop) << "the layout's default loops music";
  EXPECT_FLOAT_EQ(Plain(0).volume, 0.6f);
  EXPECT_FALSE(IntroLoop(0).playing);
}

// The back-ends differ on purpose in what they leave behind: intro/loop ends with an empty name,
// the plain source keeps the name of the track that was not found. Both must fall silent.
TEST_F(BGMControllerTest, AMissingTrackIsLoggedOnceAndLeavesTheStateAsTheBackEndSays) {
  struct Case {
    bool plain;
    std::string stateAfter;
  };
  for (const Case& c : {Case{false, ""}, Case{true, "bgm_gone"}}) {
    plainMusic = c.plain;
    Make();
    clips.missing = {"bgm_gone"};
    // Opened inside the loop, so each back-end's line count starts from zero. The missing track is
    // asked for twice below and may add one line in all.
    Engine::Log::Capture log;
    Bgm().Play("bgm_town");
    Bgm().Play("bgm_gone");
    Bgm().Play("bgm_gone");
    EXPECT_EQ(Bgm().GetBGMState().FileName, c.stateAfter) << c.plain;
    EXPECT_FALSE(Bgm().IsSounding()) << "the old music does not go on under the new name: " << c.plain;
    EXPECT_EQ(log.Lines().size(), 1u) << c.plain;
    EXPECT_TRUE(log.Contains("bgm_gone")) << c.plain;
  }
}

TEST_F(BGMControllerTest, FadeoutInNormalPlayContinuesAtItsEndAndStops) {
  for (bool plain : {false, true}) {
    plainMusic = plain;
    Make();
    Bgm().Play("bgm_town");
    int continued = 0;
    Bgm().Fadeout(0.5f, [&] { ++continued; });
    EXPECT_TRUE(Bgm().FadingOut);
    Frames(Seconds(0.25));
    EXPECT_EQ(continued, 0) << plain;
    // On the plain source the fade shows as a volume between zero and the setting; on intro/loop
    // it is checked by the fade length handed over.
    if (plain) {
      EXPECT_GT(Plain(0).volume, 0.0f);
      EXPECT_LT(Plain(0).volume, settings.bgmVolume);
    } else {
      EXPECT_FLOAT_EQ(IntroLoop(0).fadeOutSeconds, 0.5f);
    }
    // Brings the time to 0.75 s, past the 0.5 s fade.
    Frames(Seconds(0.5));
    EXPECT_EQ(continued, 1) << plain;
    EXPECT_FALSE(Bgm().FadingOut);
    EXPECT_FALSE(Bgm().IsSounding()) << plain;
    EXPECT_EQ(Bgm().GetBGMState(), BGMState{}) << plain;
  }
}

TEST_F(BGMControllerTest, FadeoutWhileSkippingContinuesAtOnceAndNotAgain) {
  // 0 and 5 must behave alike: the continuation runs inside Fadeout(), before a single frame has
  // passed.
  for (int skipValue : {0, 5}) {
    skip = skipValue;
    Bgm().Play("bgm_town");
    int continued = 0;
    Bgm().Fadeout(0.5f, [&] { ++continued; });
    EXPECT_EQ(continued, 1);
    // Twice the fade's length, so a continuation still waiting would have raised the count to 2.
    Frames(Seconds(1));
    EXPECT_EQ(continued, 1) << skipValue;
    EXPECT_FALSE(Bgm().FadingOut);
  }
}

// The returned optional tells the two calls apart: it holds a value for the fade that runs and is
// empty for the one that came too late.
TEST_F(BGMControllerTest, ASecondFadeoutContinuesAtOnceAndTheFirstGoesOn) {
  Bgm().Play("bgm_town");
  int first = 0, second = 0;
  EXPECT_TRUE(Bgm().Fadeout(0.5f, [&] { ++first; }).has_value());
  EXPECT_FALSE(Bgm().Fadeout(2.0f, [&] { ++second; }).has_value());
  EXPECT_EQ(second, 1);
  // 0.6 s lies past the first fade's 0.5 s but well short of the second's 2 s, so a stretched fade
  // would leave `first` at 0.
  Frames(Seconds(0.6));
  EXPECT_EQ(first, 1) << "the running fade keeps its own time";
  EXPECT_EQ(second, 1);
}

TEST_F(BGMControllerTest, FadeoutOnAnIdleChannelCompletes) {
  skip.reset();  // no interpreter: the continuation waits for the end
  int continued = 0;
  Bgm().Fadeout(0.5f, [&] { ++continued; });
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(Bgm().FadingOut) << "music asked for next does not wait";
  // A second fade on the idle channel must not hold back the Play() right after it. The final
  // count of 2 is one per fade, with no repeat.
  Bgm().Fadeout(0.5f, [&] { ++continued; });
  Bgm().Play("bgm_town");
  EXPECT_EQ(IntroLoop(0).File(), "bgm_town");
  Frames(Seconds(1));
  EXPECT_EQ(continued, 2);
}

TEST_F(BGMControllerTest, MusicAskedForDuringAFadeoutStartsTheFrameAfterItEnds) {
  Bgm().Play("bgm_town");
  Bgm().Fadeout(0.5f, nullptr);
  Bgm().Play("bgm_night");
  EXPECT_EQ(IntroLoop(0).File(), "bgm_town");
  int frames = 0;
  // The bound of 120 frames keeps a fade that does not end from hanging the test.
  while (Bgm().FadingOut && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(IntroLoop(0).File(), "") << "stopped at the end of the fade";
  Frames(1);
  EXPECT_EQ(IntroLoop(0).File(), "bgm_night");
  EXPECT_EQ(Bgm().GetBGMState(), (BGMState{"bgm_night", false}));
}

// Stop() has three effects here: the continuation runs at once, bgm_night is forgotten, and
// bgm_rain can start without waiting.
TEST_F(BGMControllerTest, StopDuringAFadeoutDropsThePendingMusicAndEndsTheFade) {
  plainMusic = true;
  Make();
  Bgm().Play("bgm_town");
  int continued = 0;
  Bgm().Fadeout(0.5f, [&] { ++continued; });
  Bgm().Play("bgm_night");
  Bgm().Stop();
  EXPECT_EQ(continued, 1) << "whoever waited on the fade goes on";
  Bgm().Play("bgm_rain");
  Frames(Seconds(1));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(Plain(0).File(), "bgm_rain");
  EXPECT_TRUE(Plain(0).playing) << "the ended fade does not stop the music after it";
  EXPECT_FLOAT_EQ(Plain(0).volume, settings.bgmVolume);
}

TEST_F(BGMControllerTest, PauseAndResumePerBackEnd) {
  Bgm().Play("bgm_town");
  Bgm().Pause();
  EXPECT_FLOAT_EQ(IntroLoop(0).pauseFadeSeconds, BGMController::kPauseFadeSeconds);
  EXPECT_TRUE(Bgm().GetBGMState().IsPause);
  Frames(3);
  // The one event is the start from Play(); a stop would have added another.
  EXPECT_TRUE(events.size() == 1) << "a pause is no stop";
  Bgm().UnPause();
  EXPECT_FLOAT_EQ(IntroLoop(0).resumeFadeSeconds, 0.0f);
  EXPECT_TRUE(IntroLoop(0).playing);

  plainMusic = true;
  Make();
  Bgm().Play("bgm_town");
  Bgm().Pause();
  EXPECT_TRUE(Plain(0).paused);
  Bgm().UnPause();
  EXPECT_TRUE(Plain(0).playing);
  EXPECT_FALSE(Bgm().GetBGMState().IsPause);
}

TEST_F(BGMControllerTest, LoadSoundStateStartsTheMusicAgainAndKeepsItsOwnCopy) {
  Bgm().Play("bgm_town");
  BGMState saved{"bgm_town", true};
  Bgm().LoadSoundState(saved);
  EXPECT_EQ(IntroLoop(0).plays, 2) << "the same file starts again";
  EXPECT_TRUE(IntroLoop(0).paused);
  // Changes the caller's struct after the call to show that the channel does not read it again.
  saved.FileName = "changed";
  EXPECT_EQ(Bgm().GetBGMState(), (BGMState{"bgm_town", true}));
  Bgm().LoadSoundState(BGMState{});
  EXPECT_FALSE(Bgm().IsSounding());
}

TEST_F(BGMControllerTest, APausedStateRestoredDuringAFadeoutStartsPaused) {
  Bgm().Play("bgm_town");
  skip.reset();
  Bgm().Fadeout(0.5f, nullptr);
  Bgm().LoadSoundState(BGMState{"bgm_night", true});
  // 0.6 s runs past the fade's end, and the extra frame is there because waiting music starts one
  // frame after it. The pause must survive that wait.
  Frames(Seconds(0.6) + 1);
  EXPECT_EQ(IntroLoop(0).clip->Name(), "bgm_night");
  EXPECT_TRUE(IntroLoop(0).paused);
  EXPECT_EQ(Bgm().GetBGMState(), (BGMState{"bgm_night", true}));
}

}  // namespace
