// Every branch of the splash with its dialog's text, and the way on to the title movie.
#include "shell/splash_controller.h"

#include "engine/ui/screen_controllers.h"
#include "shell_test_support.h"

namespace ShellTest {
namespace {

using Case = ScriptedExpansionDownloader::Case;

// Runs the splash against a downloader whose answer each test scripts, then judges it by the
// journal's lines, the downloader's counters and the list of open screens. The answer is reported
// before Start(), because Init() brings up the splash, and frames must then pass before a dialog
// can be checked or tapped. With the data present the way leads to the title movie; the other
// answers hold the splash behind a dialog.
constexpr Engine::Vector2 kAnywhere{100, 100};

class SplashControllerTest : public ShellFixture {
 protected:
  void StartWith(Case reported) {
    downloader.Report(reported);
    Start();
    Frames(10);
  }
  std::string Dialog(const char* text) { return std::string("dialog Splash ") + text + " [OK]"; }
};

TEST_F(SplashControllerTest, WithTheDataThereTheAnimationGreetsPreloadsAndOpensTheTitleMovie) {
  pick = 2;
  std::vector<std::string>& config = other;
  manager = nullptr;
  Make();
  // Start() would leave no gap between Make() and Init(), so both are called here and the screen
  // is known before the splash begins. The log later holds "made" without a "show": preloading
  // builds the screen but doesn't show it.
  manager->RegisterScreen("Config", [this] { return std::make_unique<MadeScreen>(other); });
  manager->Init();
  Frames(1);
  EXPECT_EQ(downloader.deletions, 1);
  EXPECT_TRUE(config.empty());
  Seconds(0.5);
  EXPECT_TRUE(Played("start voice0 splash_2"));
  EXPECT_EQ(config, (std::vector<std::string>{"made"}));
  EXPECT_TRUE(manager->IsOpen("Splash"));
  Seconds(0.6);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));
  EXPECT_EQ(std::count_if(journal.lines.begin(), journal.lines.end(), [](const auto& l) { return l.starts_with("dialog"); }), 0);
}

TEST_F(SplashControllerTest, AClickSkipsToTheTitleMovieOnceTheDataIsKnown) {
  StartWith(Case::Present);
  Tap(kAnywhere);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));
  // The animation's own end, had it come, opens nothing more.
  Seconds(1.5);
  EXPECT_EQ(journal.Count("open TitleMovie"), 1);
}

TEST_F(SplashControllerTest, WithoutNetworkThePlayerRetriesUntilTheDataIsThere) {
  StartWith(Case::NoNetwork);
  EXPECT_TRUE(journal.Has(Dialog(SplashController::kNoNetworkText)));
  Tap(kAnywhere);  // neither a tap beside the dialog nor one on the splash goes on
  Seconds(0.5);
  EXPECT_TRUE(manager->IsOpen("Splash"));
  Tap(kOk);
  Seconds(0.5);
  // The downloader still reports no network at the first OK, so the retry ends in the same dialog
  // and the count goes from 1 to 2.
  EXPECT_EQ(journal.Count(Dialog(SplashController::kNoNetworkText)), 2);
  downloader.Report(Case::Present);
  Tap(kOk);
  Seconds(1.5);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));
  EXPECT_EQ(downloader.downloadsStarted, 0);
}

TEST_F(SplashControllerTest, WithoutTheDataTheDownloadStartsAndTheAppAsksToBeRestarted) {
  StartWith(Case::Absent);
  EXPECT_TRUE(journal.Has(Dialog(SplashController::kStartDownloadText)));
  EXPECT_EQ(downloader.deletions, 1);
  Tap(kOk);
  EXPECT_EQ(downloader.downloadsStarted, 1);
  // Stops one frame short of the delay, so the next single frame pins the exact moment of the
  // restart dialog.
  Frames(SplashController::kRestartDelayFrames - 1);
  EXPECT_FALSE(journal.Has(Dialog(SplashController::kRestartText)));
  Frames(1);
  EXPECT_TRUE(journal.Has(Dialog(SplashController::kRestartText)));
  Frames(10);
  EXPECT_EQ(quits, 0);
  Tap(kOk);
  EXPECT_EQ(quits, 1);
}

TEST_F(SplashControllerTest, WithoutStorageTheSplashStays) {
  StartWith(Case::NoStorage);
  EXPECT_TRUE(journal.Has(Dialog(SplashController::kNoStorageText)));
  Tap(kOk);
  Seconds(3);
  EXPECT_TRUE(journal.Has("answer Splash OK"));
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Splash"}));
  EXPECT_EQ(downloader.downloadsStarted, 0);
  EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace ShellTest
