// The title movie: double tap the first time, one tap once seen, and its end recorded and
// followed by the title.
#include "shell/title_movie_controller.h"

#include "shell_test_support.h"
#include "text_sound/video_controller.h"

namespace ShellTest {
namespace {

// Opens the title movie on a fake player of two seconds and ends it by taps, by a direct skip, by
// its natural end or by a missing file. Each way leads to the title; what differs is whether the
// movie is entered in the global save's list of seen movies and how often that save is written.
// The list is filled before the movie opens when a test needs it as already seen.
constexpr Engine::Vector2 kAnywhere{640, 360};

class TitleMovieControllerTest : public ShellFixture {
 protected:
  void OpenMovie() {
    downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);  // the splash stays until replaced
    Start();
    manager->LoadScene("TitleMovie");
    Frames(5);
  }
};

TEST_F(TitleMovieControllerTest, TheFirstTimeItPlaysToItsEndUnlessTappedTwice) {
  OpenMovie();
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.openedName, "title");
  Tap(kAnywhere);
  Seconds(0.6);
  EXPECT_TRUE(manager->IsOpen("TitleMovie"));
  // Together with the 0.6 seconds before, this outlasts the movie's two seconds, so it ends by
  // itself and is recorded with one write.
  Seconds(2);
  EXPECT_EQ(saves.global.AlreadySawMovieList, (std::vector<std::string>{"title"}));
  EXPECT_EQ(saves.globalWrites, 1);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
}

TEST_F(TitleMovieControllerTest, ADoubleTapEndsItTheFirstTimeAndItCountsAsSeen) {
  OpenMovie();
  Tap(kAnywhere);
  Frames(10);
  Tap(kAnywhere);
  // Only a few frames have been played, so the entry in the list comes from the double tap and not
  // from the movie's end.
  Frames(2);
  EXPECT_EQ(saves.global.AlreadySawMovieList, (std::vector<std::string>{"title"}));
  EXPECT_TRUE(manager->IsOpen("Title"));
}

TEST_F(TitleMovieControllerTest, OnceSeenOneTapOrEnterEndsItAndTheListKeepsOneEntry) {
  saves.global.AlreadySawMovieList = {"op", "title"};
  OpenMovie();
  Tap(kAnywhere);
  Frames(2);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
  EXPECT_EQ(saves.global.AlreadySawMovieList, (std::vector<std::string>{"op", "title"}));
  // The save is written even though the list already had its entry and stays unchanged.
  EXPECT_EQ(saves.globalWrites, 1);
}

TEST_F(TitleMovieControllerTest, EnterEndsItOnceSeen) {
  saves.global.AlreadySawMovieList = {"title"};
  OpenMovie();
  auto* controller = dynamic_cast<TitleMovieController*>(screens->Find("TitleMovie")->Controller());
  ASSERT_NE(controller, nullptr);
  // Calls the skip directly in place of the key; one call is enough because the movie counts as
  // seen.
  controller->Skip();
  Frames(2);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
}

TEST_F(TitleMovieControllerTest, AMovieThatCannotBeFoundGoesOnToTheTitleWithoutCountingAsSeen) {
  movieMissing = true;
  OpenMovie();
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
  EXPECT_TRUE(saves.global.AlreadySawMovieList.empty());
  EXPECT_EQ(saves.globalWrites, 0);
}

}  // namespace
}  // namespace ShellTest
