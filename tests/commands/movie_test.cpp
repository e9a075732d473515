// The `movie` command on a fake player: which taps end a movie of each mode, the seen-movie
// record, the BGM channels a movie stops, and the lines that play no movie at all.
#include "commands/movie.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless/memory_save_store.h"
#include "engine/core/log.h"
#include "engine/video/fake_video_player.h"
#include "interpreter/adv_manager.h"
#include "text_sound/video_controller.h"

namespace ADV::Commands {
namespace {

// Runs the movie handler against an ADVManager, a FrameLoop and a VideoController, with fakes for
// the player and the sound and a save store in memory. MovieHarness::Run calls the handler, then
// sends taps and steps the loop until the continue callback notes the frame. The tests compare
// that frame with the taps or the movie's length, then read the side effects from the store and
// the fakes. One group of cases plays a movie; the other must continue with no side effect.
constexpr int kMovieFrames = 120;  // the fake shows one frame per game frame

// Only StopBGM has an effect: it notes the channels in call order, repeats included, so comparing
// the whole list also shows that each was stopped once.
class StoppingSound final : public ADV::Manager::ISoundManager {
 public:
  void StopAll() override {}
  void SetVolumes(float, float, float, float) override {}
  ADV::Manager::BGMState GetBGMState() const override { return {}; }
  ADV::Manager::SoundState GetStreamSEState() const override { return {}; }
  void RestoreBGMState(const ADV::Manager::BGMState&) override {}
  void RestoreStreamSEState(const ADV::Manager::SoundState&) override {}
  void PlayVoices(const std::vector<std::string>&) override {}
  bool IsPlayingVoice() const override { return false; }
  void StopBGM(int channel) override { stoppedBGM.push_back(channel); }
  std::vector<int> stoppedBGM;
};

struct MovieHarness {
  MovieHarness() {
    player.frameCount = kMovieFrames;
    services.loop = &loop;
    services.saveStore = &saves;
    services.soundManager = &sound;
    services.videoController = &video;
    services.settings = &settings;
    // Made in the body because the manager is given `services`, whose pointers must be filled in
    // first.
    manager = std::make_unique<ADV::Manager::ADVManager>(services, ADV::Manager::ADVManager::Configuration{}, nullptr);
    handler.Manager(manager.get());
  }

  // Runs the command, tapping the movie at the given frames; the frame it continued at, or -1.
  int Run(const std::vector<std::pair<std::string, std::string>>& parameters, int skip,
          const std::vector<int>& tapFrames = {}) {
    ADV::Common::ScriptCommand command;
    command.action = "movie";
    command.lineNumber = 7;
    for (const auto& [key, value] : parameters) command.Set(key, value);
    int continuedAt = -1;
    int frame = 0;
    // `frame` is still 0 during the call, so a command that does not wait for a movie gives 0.
    handler.Call(command, [&] { continuedAt = frame; }, skip);
    for (frame = 1; frame <= 400 && continuedAt < 0; ++frame) {
      for (int tap : tapFrames) {
        // The tap comes before its frame is run, so a movie ended by a tap at 20 continues at
        // exactly 20.
        if (tap == frame) video.OnClick();
      }
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
    return continuedAt;
  }
  const std::vector<std::string>& Seen() { return saves.GlobalData().AlreadySawMovieList; }

  Engine::FrameLoop loop;
  Engine::Video::FakeVideoPlayer player;
  ADV::Manager::VideoController video{
      loop, player, {},
      [](std::string_view name, std::string&) {
        // Only `op` exists, and its bytes need not be a movie, as the player is a fake; any other
        // name is a missing file.
        return name == "op" ? std::make_shared<const Engine::Bytes>(Engine::Bytes{1, 2, 3}) : nullptr;
      },
      [] { return 0.25f; }};
  App::MemorySaveStore saves;
  StoppingSound sound;
  ADV::Manager::PlaySettings settings;
  ADV::Manager::GameScreenServices services;
  std::unique_ptr<ADV::Manager::ADVManager> manager;
  Movie handler;
};

TEST(MovieTaps, TheModeTableSaysWhichTapsEndAMovie) {
  struct Row {
    int mode;
    std::optional<int> unseen, seen;
  };
  // Zero means no tap ends the movie, and no value means there is no such mode; 4 and -1 lie just
  // outside 0 to 3. Mode 3 needs two taps for an unseen movie and one for a seen one.
  for (const Row& row : {Row{0, 0, 0}, Row{1, 1, 1}, Row{2, 0, 1}, Row{3, 2, 1}, Row{4, std::nullopt, std::nullopt},
                         Row{-1, std::nullopt, std::nullopt}}) {
    EXPECT_EQ(Movie::TapsToEnd(row.mode, false), row.unseen) << "mode " << row.mode;
    EXPECT_EQ(Movie::TapsToEnd(row.mode, true), row.seen) << "mode " << row.mode;
  }
}

TEST(MovieTaps, TheNameIsTheFileWithoutFolderOrExtension) {
  EXPECT_EQ(Movie::MovieName("movies/op.webm"), "op");
  EXPECT_EQ(Movie::MovieName("op"), "op");
  EXPECT_EQ(Movie::MovieName("a\\b\\op.mp4"), "op");
  // The folder has to go first: cutting at the last dot of the whole path would leave `movies`.
  EXPECT_EQ(Movie::MovieName("movies.v2/op"), "op");
}

struct TapCase {
  const char* name;
  std::string mode;
  bool seenBefore;
  std::vector<int> taps;  // game frames, 60 a second
  int skip;
  bool endedByTaps;  // else at the movie's last frame
};

class MovieTapRules : public ::testing::TestWithParam<TapCase> {};

TEST_P(MovieTapRules, EndAsTheModeSaysAndRecordTheMovieAsSeen) {
  MovieHarness h;
  if (GetParam().seenBefore) h.saves.GlobalData().AlreadySawMovieList = {"op"};
  const int continued = h.Run({{"FILE", "movies/op.webm"}, {"MODE", GetParam().mode}}, GetParam().skip, GetParam().taps);
  ASSERT_GT(continued, 0) << "the script waits for the movie";
  if (GetParam().endedByTaps) {
    EXPECT_EQ(continued, GetParam().taps.back());
  } else {
    EXPECT_GE(continued, kMovieFrames);
  }
  // Still one entry when the name was there before, yet the store is written once in either case.
  EXPECT_EQ(h.Seen(), std::vector<std::string>{"op"});
  EXPECT_EQ(h.saves.GlobalWrites(), 1);
  EXPECT_EQ(h.sound.stoppedBGM, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(h.player.volume, 0.25f);
  EXPECT_FALSE(h.player.IsPlaying());
  EXPECT_FALSE(h.video.IsActive());
}

// At 60 frames a second half a second is 30 frames: taps at 10 and 35 are 25 apart and end a mode
// 3 movie, those at 10 and 45 are 35 apart and do not. The last row passes a skip of 5, and the
// movie must still play to its end.
INSTANTIATE_TEST_SUITE_P(
    Modes, MovieTapRules,
    ::testing::Values(TapCase{"Mode0TapsDoNothing", "0", true, {10, 12, 14}, -1, false},
                      TapCase{"Mode1OneTap", "1", false, {20}, -1, true},
                      TapCase{"Mode2UnseenCannotBeTapped", "2", false, {10, 12}, -1, false},
                      TapCase{"Mode2SeenOneTap", "2", true, {20}, -1, true},
                      TapCase{"Mode3UnseenOneTapIsNotEnough", "3", false, {20}, -1, false},
                      TapCase{"Mode3UnseenTwoTapsWithinHalfASecond", "3", false, {10, 35}, -1, true},
                      TapCase{"Mode3UnseenTwoTapsTooFarApart", "3", false, {10, 45}, -1, false},
                      TapCase{"Mode3SeenOneTap", "3", true, {20}, -1, true},
                      TapCase{"SkipModeDoesNotShortenIt", "0", false, {}, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Movie, AMovieEndedTwiceContinuesTheScriptOnce) {
  MovieHarness h;
  int continued = 0;
  ADV::Common::ScriptCommand command;
  command.action = "movie";
  command.Set("FILE", "op");
  command.Set("MODE", "1");
  h.handler.Call(command, [&] { ++continued; }, -1);
  h.video.OnClick();
  // The tap has ended the movie already, so this second ending must not run the callback again.
  h.video.Stop();
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(h.Seen().size(), 1u);
}

struct NoMovieCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> parameters;
  int skip;
  bool beforeLoadPoint;
  const char* logged;  // empty: nothing need be said
};

class LinesWithoutAMovie : public ::testing::TestWithParam<NoMovieCase> {};

TEST_P(LinesWithoutAMovie, GoOnAtOnceAndRecordNothing) {
  const Engine::Log::Capture log;
  MovieHarness h;
  if (GetParam().beforeLoadPoint) h.manager->LoadEnd = 1000;
  // A result of 0 means it continued inside Call: the loop never ran, and the tap meant for frame
  // 1 was not sent.
  EXPECT_EQ(h.Run(GetParam().parameters, GetParam().skip, {1}), 0);
  EXPECT_EQ(h.player.opens, 0);
  EXPECT_FALSE(h.video.IsActive());
  EXPECT_TRUE(h.Seen().empty());
  EXPECT_EQ(h.saves.GlobalWrites(), 0);
  // Holds for the missing file too, so the movie has to be looked up before any BGM is stopped.
  EXPECT_TRUE(h.sound.stoppedBGM.empty());
  if (*GetParam().logged) EXPECT_TRUE(log.Contains(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesWithoutAMovie,
    ::testing::Values(NoMovieCase{"FastForward", {{"FILE", "op"}, {"MODE", "1"}}, 0, false, ""},
                      NoMovieCase{"BeforeTheLoadPoint", {{"FILE", "op"}, {"MODE", "1"}}, -1, true, ""},
                      NoMovieCase{"ModeFour", {{"FILE", "op"}, {"MODE", "4"}}, -1, false, "MODE must be"},
                      NoMovieCase{"ModeNotANumber", {{"FILE", "op"}, {"MODE", "x"}}, -1, false, "MODE must be"},
                      NoMovieCase{"ModeMissing", {{"FILE", "op"}}, -1, false, "MODE must be"},
                      NoMovieCase{"MissingMovie", {{"FILE", "nothere"}, {"MODE", "1"}}, -1, false,
                                  "movie not found: nothere"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ADV::Commands
