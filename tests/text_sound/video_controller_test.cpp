// The video controller on a fake player and the demo game's movie object: the wait for the
// player, the pictures on the image, the one end per movie, and the tap timers.
#include "text_sound/video_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/fake_textures.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_manager.h"
#include "engine/video/fake_video_player.h"
#include "text_sound/game_screen_view.h"

namespace ADV::Manager {
namespace {

// Runs a real screen, loaded from the game's own files, against a scripted player, so that
// playback is decided by frame counts and not by decoding. The fixture's loader knows a single
// movie, "op"; a test starts it with Play, steps the shared frame loop and then reads the results
// off the player, the view's movie parts and the end-of-movie signal. Nothing advances between
// calls to Frames, so the counts passed to it are the timing under test.
std::optional<std::string> ReadGameFile(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk; a file that cannot be opened gives nullopt,
  // not an empty string.
  std::ifstream in(std::filesystem::path(ADVPLAY_SOURCE_DIR) / "game" / path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class VideoControllerTest : public ::testing::Test {
 protected:
  VideoControllerTest() {
    screen = screens.LoadScreen("ADV");
    MessageContext context;
    context.loop = &loop;
    view = std::make_unique<GameScreenView>(*screen, loop, context);
    player.frameCount = 30;
    video = std::make_unique<VideoController>(
        loop, player, view->MovieParts(),
        [](std::string_view name, std::string& tried) {
          // Filled in before the name is checked, so a failed load also reports what was tried;
          // the missing-movie test looks for this text in the log.
          tried = "tried movies/" + std::string(name) + ".mp4";
          return name == "op" ? std::make_shared<const Engine::Bytes>(Engine::Bytes{1}) : nullptr;
        },
        [] { return 0.4f; });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }
  // A tap on the movie's tap target, as the canvas delivers it.
  void Tap() { view->MovieParts().tapTarget->OnPointer(Engine::UI::PointerEventType::Click, {}); }

  // Declaration order matters: members are destroyed in reverse, so the controller goes before the
  // player, view and loop it was given.
  Engine::Log::Capture log;
  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  Engine::UI::Testing::FakeTextures textures;
  Engine::UI::ScreenManager screens{canvas, textures, ReadGameFile};
  Engine::UI::Screen* screen = nullptr;
  std::unique_ptr<GameScreenView> view;
  Engine::Video::FakeVideoPlayer player;
  std::unique_ptr<VideoController> video;
};

TEST_F(VideoControllerTest, PlaysOnceThePlayerIsPreparedAndShowsItsPictures) {
  // Three refusals use up the first three frames, hence no play yet after Frames(3) and exactly
  // one after two more.
  player.notPreparedAnswers = 3;
  ASSERT_TRUE(video->Play("op", 0));
  EXPECT_TRUE(view->MovieParts().movie->ActiveSelf());
  EXPECT_EQ(player.openedName, "op");
  EXPECT_FLOAT_EQ(player.volume, 0.4f);
  Frames(3);
  EXPECT_EQ(player.plays, 0) << "still preparing";
  Frames(2);
  EXPECT_EQ(player.plays, 1);
  EXPECT_EQ(view->MovieParts().image->Texture().id, player.Texture());
  EXPECT_EQ(view->MovieParts().image->Material(), player.Material());
  EXPECT_TRUE(view->MovieParts().image->Enabled());
}

TEST_F(VideoControllerTest, EachNewPictureInTheSameTextureIsDrawnAgain) {
  ASSERT_TRUE(video->Play("op", 0));
  Frames(3);
  Engine::Render::DrawList list;
  // This first render takes in the changes made so far; after the Clear, any damage can only come
  // from the single frame that follows.
  canvas.Render(list);
  Frames(1);
  list.Clear();
  canvas.Render(list);
  EXPECT_TRUE(list.HasDamage()) << "the picture changed but the stage would not be redrawn";
}

TEST_F(VideoControllerTest, TheEndComesOnceAtTheLastFrameAfterTheMovieIsOffTheScreen) {
  int ends = 0;
  // Starts true so that the check below fails if the callback never runs.
  bool activeWhenTold = true;
  video->ObserveEndOfMovie().Subscribe([&](const int& value) {
    ++ends;
    EXPECT_EQ(value, 0);
    activeWhenTold = video->IsActive() || view->MovieParts().movie->ActiveSelf();
  });
  ASSERT_TRUE(video->Play("op", 0));
  // The clip has 30 pictures but getting started takes time too, so the end is not yet due after
  // 30 frames and has come by 33.
  Frames(30);
  EXPECT_EQ(ends, 0);
  Frames(3);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(activeWhenTold);
  EXPECT_FALSE(view->MovieParts().image->Texture().id.Valid());
  EXPECT_TRUE(view->MovieParts().image->Material().IsDefault());
  EXPECT_FALSE(view->MovieParts().image->Enabled());
  EXPECT_FALSE(player.HasClip());
  Frames(60);
  EXPECT_EQ(ends, 1);
}

struct TapTimerCase {
  const char* name;
  int tapsToEnd;
  std::vector<int> tapFrames;
  bool ends;
};

class VideoControllerTaps : public VideoControllerTest, public ::testing::WithParamInterface<TapTimerCase> {};

TEST_P(VideoControllerTaps, EachTapsTimerResetsTheCountWhenItFires) {
  // Longer than any case runs (at most 45 + 5 frames), so an end can only come from taps.
  player.frameCount = 1000;
  int ends = 0;
  video->ObserveEndOfMovie().Subscribe([&](const int&) { ++ends; });
  ASSERT_TRUE(video->Play("op", GetParam().tapsToEnd));
  int frame = 0;
  for (int tap : GetParam().tapFrames) {
    // tapFrames holds absolute frame numbers in ascending order: {10, 34, 45} steps 10, 24 and 11
    // frames.
    Frames(tap - frame);
    frame = tap;
    Tap();
  }
  Frames(5);
  EXPECT_EQ(ends, GetParam().ends ? 1 : 0);
}

// Half a second is 30 frames, so a tap at frame 10 expires at 40: a second at 38 still counts, one
// at 41 does not. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoControllerTaps,
    ::testing::Values(TapTimerCase{"NoTapsAllowed", 0, {10, 11, 12}, false},
                      TapTimerCase{"TwoWithinHalfASecond", 2, {10, 38}, true},
                      TapTimerCase{"TwoTooFarApart", 2, {10, 41}, false},
                      // The first tap's timer still fires at frame 40 and clears the count the
                      // second tap had raised.
                      TapTimerCase{"ThreeWhereTheFirstTimerCutsIn", 3, {10, 34, 45}, false},
                      TapTimerCase{"ThreeInQuickSuccession", 3, {10, 20, 30}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoControllerTest, AMissingMovieShowsNothingAndSaysSo) {
  // The loader returns null here, and the zero opens below show that the player was never reached.
  EXPECT_FALSE(video->Play("nothere", 1));
  EXPECT_FALSE(video->IsActive());
  EXPECT_FALSE(view->MovieParts().movie->ActiveSelf());
  EXPECT_EQ(player.opens, 0);
  EXPECT_TRUE(log.Contains("warning: movie not found: nothere (tried movies/nothere.mp4)")) << "with what the loader tried";
}

TEST_F(VideoControllerTest, GoesAwayWithTapTimersStillRunning) {
  ASSERT_TRUE(video->Play("op", 3));
  Frames(2);
  Tap();
  Tap();
  video.reset();
  // Runs well past the 30 frames of both pending timers, which would otherwise fire into the
  // destroyed controller. The player belongs to the fixture and can still be asked.
  Frames(60);
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
}  // namespace ADV::Manager
