// The sound commands in a headless game on a fake mixer: what each player was told, the sound
// events of the trace, the voices and music a log entry keeps, and the rules for skipping,
// rebuilding a position and loading a save.
#include <gtest/gtest.h>

#include "scenario_support.h"
#include "support/fake_mixer.h"

namespace {

using ScenarioTest::Json;
using TestSupport::FakeIntroLoopPlayer;
using TestSupport::FakePlayer;

// Ties one headless game to the fake mixer and clips it plays through. Members are destroyed in
// reverse order of declaration, so the game held by run goes first, while the mixer and clips its
// options refer to still exist. Keep run as the last member.
struct SoundRun {
  TestSupport::FakeMixer mixer;  // outlives the game
  TestSupport::FakeClips clips;
  std::unique_ptr<ScenarioTest::Run> run;

  // Game and the accessors below dereference run, so they are valid only after StartWithSound has
  // filled it.
  App::HeadlessGame& Game() { return *run->game; }
  ADV::Manager::SoundManager& Sound() { return *run->game->Sound(); }
  const FakeIntroLoopPlayer& Music(int i) {
    // A cast to a reference throws std::bad_cast when the player is not the fake one, so a run not
    // wired through UseMixer fails loudly.
    return dynamic_cast<const FakeIntroLoopPlayer&>(Sound().GetBGM(i)->IntroLoopPlayer());
  }
  const FakePlayer& Voice(int i) { return dynamic_cast<const FakePlayer&>(Sound().GetVoice(i)->Player()); }
  // Gives a test write access to the fake, for instance to end a clip by hand.
  FakePlayer& VoicePlayer(int i) { return const_cast<FakePlayer&>(Voice(i)); }
  // "start bgm0 bgm_town", … in order.
  std::vector<std::string> SoundEvents() const {
    std::vector<std::string> out;
    // The frame number is left out of the text, so comparing these lists checks which sounds
    // started and in what order, not when.
    for (const Json& e : run->Events("sound")) {
      out.push_back(e["what"].get<std::string>() + " " + e["channel"].get<std::string>() + " " +
                    e["file"].get<std::string>());
    }
    return out;
  }
};

// The options keep a pointer to the mixer and a lambda that refers to sound, so sound must neither
// move nor die while the game lives.
void UseMixer(SoundRun& sound, App::HeadlessGame::Options& options) {
  options.mixer = &sound.mixer;
  options.loadClip = [&sound](std::string_view name, bool introLoop) { return sound.clips.Load(name, introLoop); };
  // The file name's prefix gives the character number: mio_001 gives 0, ren_001 gives 1, bgm_town
  // gives -1. The tests rely on it when they read mio's voices from Voice(0) and ren's from
  // Voice(1).
  options.characterNo = [](std::string_view file) { return file.starts_with("mio_") ? 0 : file.starts_with("ren_") ? 1 : -1; };
}

std::unique_ptr<SoundRun> StartWithSound(const std::string& folder, const std::string& input = "",
                                         const std::function<void(App::HeadlessGame::Options&)>& setup = {}) {
  // Held on the heap so that its address, captured by UseMixer, stays the same when the pointer is
  // returned.
  auto sound = std::make_unique<SoundRun>();
  sound->run = ScenarioTest::Start(
      folder,
      [&](App::HeadlessGame::Options& options) {
        UseMixer(*sound, options);
        // Runs after UseMixer, so a test can override any option, including those just set.
        if (setup) setup(options);
      },
      input);
  return sound;
}

TEST(SoundScenario, MusicDoesNotRestartAndEffectsGoOnAtOnce) {
  auto s = StartWithSound("sound_commands");
  s->Game().RunFrames(60);
  EXPECT_EQ(s->Music(0).plays, 1) << "the same music on the same channel goes on";
  EXPECT_EQ(s->SoundEvents(),
            (std::vector<std::string>{"start bgm0 bgm_town", "start se0 se_door", "start streamse0 se_rain"}));
  // Two commands reached on the same frame prove that nothing between them waited.
  EXPECT_EQ(s->run->FrameOf("bgm bgm_town"), s->run->FrameOf("@SuspendBGM SUSPEND:false"))
      << "no sound command waits, `se wait` neither";
  EXPECT_TRUE(s->Music(0).playing) << "paused, then resumed";
  EXPECT_FLOAT_EQ(s->Music(0).resumeFadeSeconds, 0.0f);
  EXPECT_EQ(s->mixer.updates, 60) << "the mixer is updated once a frame";
  const Json sound = s->run->Dump()["sound"];
  EXPECT_EQ(sound["bgm"]["file"], "bgm_town");
  // 16 channels in all. Index 3 below is the first one after the group of three that starts with
  // bgm0, and holds the stream effect.
  EXPECT_EQ(sound["channels"].size(), 3u + 1u + 4u + 8u);
  EXPECT_EQ(sound["channels"][0]["channel"], "bgm0");
  EXPECT_EQ(sound["channels"][0]["playing"], true);
  EXPECT_EQ(sound["channels"][3]["file"], "se_rain");
  const auto& log = s->Game().Manager().Log;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]->BGMState, (ADV::Manager::BGMState{"bgm_town", false}));
  EXPECT_EQ(log[0]->streamSEState, (ADV::Manager::SoundState{"se_rain", false}));
}

TEST(SoundScenario, APlannedVoiceStartsWithTheNextVoiceAndIsLoggedFirst) {
  // The tap at frame 60 falls between the two RunFrames calls (50 frames, then 70 in all), so the
  // first checks see the opening line and the later ones the line after it.
  auto s = StartWithSound("sound_voices", "60 tap 1 1\n");
  s->Game().RunFrames(50);
  EXPECT_EQ(s->Voice(0).File(), "mio_001");
  EXPECT_EQ(s->Voice(1).File(), "ren_001");
  EXPECT_TRUE(s->Voice(0).playing && s->Voice(1).playing);
  const std::vector<Json> starts = s->run->Events("sound");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0]["frame"], starts[1]["frame"]) << "both start together";
  s->Game().RunFrames(20);
  const Json log = s->run->Dump()["log"];
  ASSERT_EQ(log.size(), 2u);
  // The planned voice comes first in the log although it plays on the higher channel, so the entry
  // does not follow channel order.
  EXPECT_EQ(log[0]["voices"], Json::array({"ren_001", "mio_001"}));
  EXPECT_EQ(log[1]["voices"], Json::array({"mio_002"}));
  EXPECT_EQ(s->Voice(1).plays, 1) << "the planned voice, played once, is not played again";
}

TEST(SoundScenario, VoiceWaitGoesOnTheFrameTheVoiceHasEnded) {
  auto s = StartWithSound("sound_voice_wait");
  s->Game().RunFrames(60);
  EXPECT_TRUE(s->run->Dump()["lflg"].empty()) << "still waiting for the voice";
  s->VoicePlayer(0).End();
  // The voice is ended between two frames, so the next frame is the first that can notice it.
  // Running three leaves room for a late reaction to show as a wrong frame number.
  const std::int64_t ended = s->Game().Frame() + 1;
  s->Game().RunFrames(3);
  EXPECT_EQ(s->run->FrameOf("lflg[1]"), ended);
}

TEST(SoundScenario, BgmFadeoutTakesItsTimeInNormalPlayAndAQuarterWhileSkipping) {
  auto normal = StartWithSound("sound_fadeout");
  normal->Game().RunFrames(200);
  const std::int64_t took = normal->run->FrameOf("lflg[1]") - normal->run->FrameOf("bgm fadeout");
  // A fade of 2 seconds at 60 frames a second is 120 frames, with up to two more allowed for the
  // steps around it.
  EXPECT_GE(took, 120);
  EXPECT_LE(took, 122);
  EXPECT_FLOAT_EQ(normal->Music(0).fadeOutSeconds, 2.0f);

  auto skipping = StartWithSound("sound_fadeout");
  // Set before the first frame, so the whole script runs in skip mode.
  skipping->Game().Manager().SetSkipMode(5, true);
  skipping->Game().RunFrames(60);
  EXPECT_EQ(skipping->run->FrameOf("lflg[1]"), skipping->run->FrameOf("bgm fadeout")) << "goes on at once";
  // A quarter of the 2 seconds. The player still fades for that time, though the script no longer
  // waits for it.
  EXPECT_FLOAT_EQ(skipping->Music(0).fadeOutSeconds, 0.5f);
}

TEST(SoundScenario, ARebuiltPositionPlaysNoSoundAndLogsNoVoiceBeforeTheLoadPoint) {
  auto s = StartWithSound("sound_rebuild", "", [](auto& options) { options.configuration.InitialScriptLine = 9; });
  s->Game().RunFrames(60);
  const Json dump = s->run->Dump();
  EXPECT_EQ(dump["message"]["text"], "二つ目。");
  EXPECT_TRUE(s->SoundEvents().empty()) << "nothing sounded";
  ASSERT_EQ(dump["log"].size(), 1u);
  EXPECT_EQ(dump["log"][0]["voices"], Json::array());
  EXPECT_FALSE(s->Voice(1).playing) << "the voice planned before the load point is dropped";
}

TEST(SoundScenario, TheSavedMusicStreamEffectAndVoicesComeBackWhenASaveLoads) {
  SaveData saved;
  {
    // The inner block destroys the first game before the second starts, so only the copied save
    // carries anything over.
    auto first = StartWithSound("sound_save", "40 tap 1 1\n");
    first->Game().RunFrames(80);
    first->Game().Manager().MakeCurrentSaveData(0, nullptr, false);
    saved = *ADV::Manager::ADVManager::CurrentSaveData;
  }
  const auto& position = saved.Log.back();
  EXPECT_EQ(position->BGMState, (ADV::Manager::BGMState{"bgm_night", false}));
  EXPECT_EQ(position->streamSEState, (ADV::Manager::SoundState{"se_rain", false}));
  EXPECT_EQ(position->VoiceFileName, std::vector<std::string>{"mio_002"});

  // The setup callback serves only to put the save in its static slot while the options are being
  // filled in; the options themselves stay as they are.
  auto second = StartWithSound("sound_save", "", [&saved](auto&) { ADV::Manager::ADVManager::CurrentSaveData = saved; });
  second->Game().RunFrames(150);
  // The slot is static and would otherwise pass this save on to later tests in the same process.
  ADV::Manager::ADVManager::CurrentSaveData.reset();
  EXPECT_EQ(second->Music(0).File(), "bgm_night");
  EXPECT_EQ(second->Voice(0).File(), "mio_002");
  EXPECT_TRUE(second->Voice(0).playing);
  const std::vector<std::string> events = second->SoundEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "start bgm0 bgm_town"), 0) << "rebuilt silently";
  EXPECT_EQ(std::count(events.begin(), events.end(), "start streamse0 se_rain"), 1);
  EXPECT_EQ(second->run->Dump()["sound"]["streamse"]["file"], "se_rain");
}

TEST(SoundScenario, ATapOnACompleteLineCutsTheVoiceOnlyWhenThePlayerWantsIt) {
  for (bool voiceCut : {false, true}) {
    auto s = StartWithSound("sound_voices", "60 tap 1 1\n",
                            [voiceCut](auto& options) { options.settings.voiceCut = voiceCut; });
    s->Game().RunFrames(50);
    ASSERT_TRUE(s->Voice(1).playing);
    s->Game().RunFrames(20);
    // With voiceCut false the first line's voice is still playing after the tap; with true it has
    // stopped.
    EXPECT_EQ(s->Voice(1).playing, !voiceCut) << voiceCut;
    EXPECT_TRUE(s->Voice(0).playing) << "the next line's voice: " << voiceCut;
  }
}

// Settings saved during play (the configuration screen closing) take effect at once.
TEST(SoundScenario, SettingsAppliedDuringPlayReachTheChannelsAndTheTapRules) {
  auto s = StartWithSound("sound_voices", "60 tap 1 1\n");
  s->Game().RunFrames(50);
  ASSERT_TRUE(s->Voice(1).playing);
  // Starts from the settings in force, so only the four fields below change.
  ADV::Manager::PlaySettings changed = s->Game().Settings();
  changed.bgmVolume = 0.1f;
  changed.seVolume = 0.3f;
  changed.voiceVolume = 0.6f;
  changed.voiceCut = true;
  s->Game().ApplySettings(changed);
  EXPECT_FLOAT_EQ(s->Sound().GetBGM(0)->Volume, 0.1f);
  EXPECT_FLOAT_EQ(s->Sound().GetSE(0)->Volume, 0.3f);
  // The one effect volume drives both the plain and the stream effect channels.
  EXPECT_FLOAT_EQ(s->Sound().GetStreamSE(0)->Volume, 0.3f);
  EXPECT_FLOAT_EQ(s->Sound().GetVoice(0)->Volume, 0.6f);
  // The tap at frame 60 comes after the settings were applied at frame 50, so it must already
  // follow the new rule.
  s->Game().RunFrames(20);
  EXPECT_FALSE(s->Voice(1).playing) << "the tap cuts the voice now that the player wants it so";
}

}  // namespace
