// The keys and the mouse on the shell's screens, through the one input path: the title's buttons
// by arrows, Tab, Enter and Space, Escape out of the extras, a dialog taking the keys (Enter Yes,
// Escape No) and giving them back, the mouse choosing the button it is over, Enter moving the
// splash and the seen title movie on, and what the navigation leaves going on to the game screen.
#include "engine/ui/animator.h"
#include "engine/ui/i_screen_input.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "shell/splash_controller.h"
#include "shell/title_controller.h"
#include "shell_test_support.h"

namespace ShellTest {
namespace {

using Engine::Key;

constexpr Engine::Vector2 kAnywhere{100, 100};

class ShellKeysTest : public ShellFixture {
 protected:
  bool Press(Key key, Engine::KeyModifiers modifiers = {}) { return manager->Input().KeyDown(key, modifiers); }
  // The name of the button the keys would press, "" for none.
  std::string Chosen() const {
    const Engine::UI::Selectable* chosen = manager->Input().Navigator().Selected();
    return chosen ? chosen->GetNode().Name() : "";
  }
  TitleController& Title() const { return *TitleController::Instance; }
  int GamesMade() const { return static_cast<int>(std::count(game.begin(), game.end(), "made")); }
  std::string Question() const { return std::string("dialog Title ") + TitleController::kContinueQuestion + " [Yes] [No]"; }
};

TEST_F(ShellKeysTest, ArrowsAndTabGoThroughTheTitlesUsableButtons) {
  // The continue button is hidden without an instant save; load and configuration are disabled.
  struct Case {
    Key key;
    bool shift;
    const char* chosen;
  };
  const Case cases[] = {{Key::Down, false, "GameStart"}, {Key::Down, false, "Extra"}, {Key::Down, false, "Extra"},
                        {Key::Up, false, "GameStart"},   {Key::Tab, false, "Extra"},  {Key::Tab, false, "GameStart"},
                        {Key::Tab, true, "Extra"}};
  OpenTitle();
  EXPECT_EQ(Chosen(), "");
  for (const Case& c : cases) {
    EXPECT_TRUE(Press(c.key, {.shift = c.shift}));
    EXPECT_EQ(Chosen(), c.chosen) << Engine::KeyName(c.key) << (c.shift ? " with Shift" : "");
  }
  EXPECT_TRUE(Title().ButtonOf(TitleController::ButtonType::Extra)->GetButton().IsSelected());
  EXPECT_FALSE(Title().ButtonOf(TitleController::ButtonType::GameStart)->GetButton().IsSelected());
}

TEST_F(ShellKeysTest, EnterOrSpacePressesTheChosenTitleButton) {
  for (const Key key : {Key::Enter, Key::Space}) {
    manager = nullptr;
    screens = nullptr;
    game.clear();
    journal.lines.clear();
    OpenTitle();
    EXPECT_FALSE(Press(key));  // nothing chosen yet
    Press(Key::Down);
    EXPECT_TRUE(Press(key));
    EXPECT_TRUE(journal.Has("button Title Buttons/GameStart")) << Engine::KeyName(key);
    Seconds(1.1);
    EXPECT_EQ(GamesMade(), 1) << Engine::KeyName(key);
  }
}

TEST_F(ShellKeysTest, EscapeLeavesTheExtrasAsTheMainMenuButtonDoes) {
  OpenTitle();
  Press(Key::Tab);
  Press(Key::Tab);
  ASSERT_EQ(Chosen(), "Extra");
  Press(Key::Enter);
  Frames(3);
  ASSERT_TRUE(Title().animator()->GetBool("IsShowExtraButtons"));
  // The extras' own buttons are navigated now; of them only the main-menu button can be used.
  EXPECT_TRUE(Press(Key::Down));
  EXPECT_EQ(Chosen(), "MainMenu");
  Press(Key::Up);
  EXPECT_TRUE(Press(Key::Escape));
  Frames(3);
  EXPECT_FALSE(Title().animator()->GetBool("IsShowExtraButtons"));
  EXPECT_TRUE(journal.Has("button Title ExtraButtons/MainMenu"));
  // Back on the main buttons, with the choice they had; Escape there is not the title's.
  EXPECT_EQ(Chosen(), "Extra");
  EXPECT_FALSE(Press(Key::Escape));
  // The idle timer runs again.
  Seconds(6.2);
  EXPECT_TRUE(manager->IsOpen("TitleMovie"));
}

TEST_F(ShellKeysTest, ADialogTakesTheKeysEnterAnswersYesEscapeNo) {
  struct Case {
    std::vector<Key> keys;
    const char* answer;
  };
  const Case cases[] = {{{Key::Enter}, "Yes"}, {{Key::Space}, "Yes"}, {{Key::Escape}, "No"}, {{Key::Right, Key::Enter}, "No"}};
  for (const Case& c : cases) {
    manager = nullptr;
    screens = nullptr;
    journal.lines.clear();
    saves.instant = InstantSaveWithLog();
    OpenTitle();
    Tap(kGameStart);
    ASSERT_TRUE(journal.Has(Question()));
    Frames(10);
    for (const Key key : c.keys) EXPECT_TRUE(Press(key));
    const std::string answer = std::string("answer Title ") + c.answer;
    EXPECT_EQ(journal.Count(answer), 1) << answer;
    EXPECT_EQ(ADV::Manager::ADVManager::CurrentSaveData.has_value(), std::string(c.answer) == "Yes") << answer;
    // Keys while it closes answer nothing more and press no title button under it.
    Frames(3);
    Press(Key::Enter);
    Press(Key::Escape);
    Seconds(1.5);
    EXPECT_EQ(journal.Count("open ADV"), 1) << answer;
    EXPECT_EQ(std::count_if(journal.lines.begin(), journal.lines.end(), [](const auto& l) { return l.starts_with("answer"); }), 1);
  }
}

TEST_F(ShellKeysTest, AnOkDialogIgnoresEscapeAndGivesTheKeysBackWhenItCloses) {
  saves.setAside = {"Global.sav.damaged"};
  OpenTitle();
  ASSERT_TRUE(Title().Dialog()->IsShowing());
  EXPECT_EQ(Chosen(), "Yes");
  // Neither Escape nor the arrows get past it to the title's buttons.
  EXPECT_TRUE(Press(Key::Escape));
  EXPECT_TRUE(Press(Key::Down));
  Seconds(0.5);
  EXPECT_TRUE(Title().Dialog()->IsShowing());
  EXPECT_FALSE(journal.Has("button Title Buttons/GameStart"));
  EXPECT_TRUE(Press(Key::Enter));
  EXPECT_TRUE(journal.Has("answer Title OK"));
  Seconds(0.5);
  ASSERT_FALSE(Title().Dialog()->IsShowing());
  EXPECT_TRUE(Press(Key::Down));
  EXPECT_EQ(Chosen(), "GameStart");
}

TEST_F(ShellKeysTest, TheMouseChoosesTheButtonItIsOverForTheKeys) {
  saves.instant = InstantSaveWithLog();
  OpenTitle();
  manager->Input().PointerMove(0, kExtra);
  EXPECT_EQ(Chosen(), "Extra");
  EXPECT_TRUE(Title().ButtonOf(TitleController::ButtonType::Extra)->GetButton().IsSelected());
  manager->Input().PointerMove(0, kAnywhere);  // off the buttons, the choice stays
  EXPECT_EQ(Chosen(), "Extra");
  // In a dialog, the mouse over No makes Enter answer No.
  Tap(kGameStart);
  Frames(10);
  manager->Input().PointerMove(0, kNo);
  EXPECT_EQ(Chosen(), "No");
  Press(Key::Enter);
  EXPECT_TRUE(journal.Has("answer Title No"));
}

TEST_F(ShellKeysTest, EnterSkipsTheSplashOnceTheDataIsThereAndAnswersItsDialogsOtherwise) {
  downloader.Report(ScriptedExpansionDownloader::Case::Present);
  Start();
  Frames(10);
  EXPECT_TRUE(Press(Key::Enter));
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));

  manager = nullptr;
  screens = nullptr;
  journal.lines.clear();
  downloader.Report(ScriptedExpansionDownloader::Case::NoNetwork);
  Start();
  Frames(10);
  ASSERT_EQ(journal.Count(std::string("dialog Splash ") + SplashController::kNoNetworkText + " [OK]"), 1);
  downloader.Report(ScriptedExpansionDownloader::Case::Present);
  EXPECT_TRUE(Press(Key::Enter));  // the dialog's OK: the check again, which now finds the data
  EXPECT_TRUE(journal.Has("answer Splash OK"));
  EXPECT_TRUE(manager->IsOpen("Splash"));
  Seconds(0.5);
  EXPECT_TRUE(Press(Key::Enter));
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));
}

TEST_F(ShellKeysTest, EnterEndsTheTitleMovieOnceSeenAndTwiceQuicklyTheFirstTime) {
  struct Case {
    bool seen;
    int presses;
    bool ended;
  };
  const Case cases[] = {{true, 1, true}, {false, 1, false}, {false, 2, true}};
  for (const Case& c : cases) {
    manager = nullptr;
    screens = nullptr;
    saves.global.AlreadySawMovieList = c.seen ? std::vector<std::string>{"title"} : std::vector<std::string>{};
    downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);
    Start();
    manager->LoadScene("TitleMovie");
    Frames(5);
    for (int i = 0; i < c.presses; ++i) {
      EXPECT_TRUE(Press(Key::Enter));
      Frames(10);
    }
    EXPECT_EQ(manager->IsOpen("Title"), c.ended) << "seen " << c.seen << ", " << c.presses << " presses";
  }
}

TEST_F(ShellKeysTest, TheTitleMovieOverTheIdleTitleKeepsTheKeysFromIt) {
  OpenTitle();
  Press(Key::Down);
  Seconds(6);
  ASSERT_TRUE(manager->IsOpen("TitleMovie"));
  // The first time one Enter does not end the movie, and it does not press the title's button.
  EXPECT_TRUE(Press(Key::Enter));
  Seconds(1);
  EXPECT_FALSE(journal.Has("button Title Buttons/GameStart"));
  EXPECT_EQ(Chosen(), "");
}

// What the game screen's input was given.
class RecordingInput final : public Engine::UI::IScreenInput {
 public:
  void PointerDown(int, Engine::Vector2, float) override { events.push_back("down"); }
  void PointerMove(int, Engine::Vector2, float) override { events.push_back("move"); }
  void PointerUp(int, Engine::Vector2, bool) override { events.push_back("up"); }
  void Wheel(Engine::Vector2, Engine::Vector2) override { events.push_back("wheel"); }
  void KeyDown(Key key) override { events.push_back("key " + std::string(Engine::KeyName(key))); }
  void KeyUp(Key key) override { events.push_back("release " + std::string(Engine::KeyName(key))); }
  std::vector<std::string> events;
};

class ScreenWithInput final : public IOpenedScreen {
 public:
  explicit ScreenWithInput(RecordingInput& input) : input_(input) {}
  void Close() override {}
  Engine::UI::IScreenInput* Input() override { return &input_; }

 private:
  RecordingInput& input_;
};

TEST_F(ShellKeysTest, DuringPlayWhatTheNavigationLeavesGoesOnToTheGameScreen) {
  RecordingInput input;
  OpenTitle();
  manager->RegisterScreen("ADV", [&input] { return std::make_unique<ScreenWithInput>(input); });
  Press(Key::Down);
  Press(Key::Enter);
  Seconds(1.1);
  ASSERT_TRUE(manager->IsOpen("ADV"));
  ASSERT_FALSE(manager->IsOpen("Title"));
  EXPECT_TRUE(input.events.empty());
  for (const Key key : {Key::Enter, Key::Escape, Key::Down, Key::LeftCtrl}) EXPECT_FALSE(Press(key));
  manager->Input().KeyUp(Key::LeftCtrl);
  manager->Input().PointerDown(0, kAnywhere);
  manager->Input().PointerMove(0, kAnywhere);
  manager->Input().PointerUp(0, kAnywhere);
  manager->Input().Wheel(kAnywhere, {0, -1});
  EXPECT_EQ(input.events, (std::vector<std::string>{"key Enter", "key Escape", "key Down", "key LeftCtrl",
                                                    "release LeftCtrl", "down", "move", "up", "wheel"}));
  // Once it has closed, nothing is sent to it.
  manager->UnloadScene("ADV");
  input.events.clear();
  Press(Key::Enter);
  manager->Input().PointerDown(0, kAnywhere);
  EXPECT_TRUE(input.events.empty());
}

}  // namespace
}  // namespace ShellTest
