// The demo game's screens with the shell's controllers: the layouts read without mistakes, every
// node the controllers look for is there, and the flow goes from the splash to the game.
#include "shell/title_controller.h"

#include "engine/ui/screen.h"
#include "shell_test_support.h"

namespace ShellTest {
namespace {

class DemoLayoutsTest : public ShellFixture {
 protected:
  DemoLayoutsTest() : ShellFixture(true) {}
  // Mistakes in a layout, and the shell's reports of nodes it did not find.
  std::vector<std::string> Problems() const {
    std::vector<std::string> problems;
    for (const std::string& line : log.Lines()) {
      if (line.find("error") != std::string::npos || line.find(" has no ") != std::string::npos ||
          line.find(" wants ") != std::string::npos) {
        problems.push_back(line);
      }
    }
    return problems;
  }
};

TEST_F(DemoLayoutsTest, TheDemoPlaysFromTheSplashThroughTheMovieAndTheTitleIntoTheGame) {
  pick = 1;
  Start();
  Seconds(3.4);
  EXPECT_TRUE(Played("start voice0 sys_splash_1"));
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));
  Seconds(2.5);
  ASSERT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
  Seconds(2.5);
  EXPECT_TRUE(Played("start bgm0 BGMPA"));
  EXPECT_TRUE(Played("start voice0 sys_title_1"));
  TitleController& title = *TitleController::Instance;
  EXPECT_FALSE(title.IsContinueShown());
  EXPECT_TRUE(screens->Find("Title")->Find("Buttons/GameStart")->ActiveInHierarchy());
  title.ButtonOf(TitleController::ButtonType::Extra)->GetButton().Click();
  Seconds(0.5);
  EXPECT_TRUE(screens->Find("Title")->Find("ExtraButtons/MainMenu")->ActiveInHierarchy());
  EXPECT_FALSE(screens->Find("Title")->Find("Buttons")->ActiveInHierarchy());
  title.ButtonOf(TitleController::ButtonType::MainMenu)->GetButton().Click();
  Seconds(0.5);
  title.ButtonOf(TitleController::ButtonType::GameStart)->GetButton().Click();
  Seconds(1.1);
  EXPECT_EQ(game, (std::vector<std::string>{"made"}));
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The buttons' places as the layout has them, from the top: GameStart, Continue, Load, Config, Extra.
TEST_F(DemoLayoutsTest, TheDemoTitlesButtonsCloseUpWhereContinueIsHidden) {
  const auto y = [this](const char* path) {
    return screens->Find("Title")->Find(std::string("Buttons/") + path)->Transform().AnchoredPosition().y;
  };
  OpenTitle();
  ASSERT_FALSE(TitleController::Instance->IsContinueShown());
  const float withoutContinue[] = {y("GameStart"), y("Load"), y("Config"), y("Extra")};
  saves.instant = InstantSaveWithLog();
  manager->LoadScene("Title");
  Seconds(1);
  ASSERT_TRUE(TitleController::Instance->IsContinueShown());
  EXPECT_EQ(withoutContinue[0], y("GameStart"));
  EXPECT_EQ(withoutContinue[1], y("Continue")) << "Load takes the hidden continue button's place";
  EXPECT_EQ(withoutContinue[2], y("Load"));
  EXPECT_EQ(withoutContinue[3], y("Config"));
  EXPECT_GT(y("Config"), y("Extra"));
}

TEST_F(DemoLayoutsTest, TheDemoDialogShowsTheSplashTexts) {
  downloader.Report(ScriptedExpansionDownloader::Case::NoNetwork);
  Start();
  Frames(20);
  auto* splash = screens->Find("Splash");
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->Find("Dialog")->ActiveSelf());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace ShellTest
