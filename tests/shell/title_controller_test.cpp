// The title screen: music and voice, the continue button and question, the way to the game and
// back, the idle timer, the extras, the guard against two fingers, the buttons of screens this
// build lacks, and the notices of damaged save files.
#include "shell/title_controller.h"

#include "engine/ui/animator.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "shell_test_support.h"

namespace ShellTest {
namespace {

// Plays the title through taps, key clicks and stepped time, and checks it by its animator state,
// the journal, the sounds and the log of the made game screen. OpenTitle() brings the title up and
// spends one second on its intro, so whatever shapes the opening, such as saves, mutes or the
// random pick, is set before it. Leaving for the game or the movie goes through a closing
// animation of about a second, so tests let time run before they look for the next screen. The
// idle timer runs alongside, and the longer waits have to reckon with it.
constexpr Engine::Vector2 kContinue{640, 360};
constexpr Engine::Vector2 kLoad{640, 460};
constexpr Engine::Vector2 kMainMenu{640, 660};

class TitleControllerTest : public ShellFixture {
 protected:
  // Looked up anew at each call, since the title can be closed and opened again within a test. It
  // may only be called while a title exists, as the pointer isn't checked.
  TitleController& Title() const { return *TitleController::Instance; }
  Engine::UI::Node& Node(const char* path) const { return *screens->Find("Title")->Find(path); }
  std::string Question() const { return std::string("dialog Title ") + TitleController::kContinueQuestion + " [Yes] [No]"; }
  int GamesMade() const { return static_cast<int>(std::count(game.begin(), game.end(), "made")); }
};

TEST_F(TitleControllerTest, PlaysItsMusicAndTheTitleCallOfTheSystemVoice) {
  struct Case {
    std::vector<bool> muted;
    int pick;
    const char* voice;
  };
  // The random source answers the smaller of pick and count - 1. With nobody muted, pick 1 gives
  // title_1; with only character 2 audible, pick 0 gives title_2; with all four muted the call
  // still sounds, as title_0, although pick is 3.
  const Case cases[] = {{{false, false, false, false}, 1, "start voice0 title_1"},
                        {{true, true, false, true}, 0, "start voice0 title_2"},
                        {{true, true, true, true}, 3, "start voice0 title_0"}};
  for (const Case& c : cases) {
    // The manager goes before the screens because it holds a raw pointer to them. The sounds are
    // cleared too, or a line from the case before could satisfy the check.
    manager = nullptr;
    screens = nullptr;
    sounds.clear();
    store.SetInt("CharacterVoiceMuteList0", c.muted[0]);
    store.SetInt("CharacterVoiceMuteList1", c.muted[1]);
    store.SetInt("CharacterVoiceMuteList2", c.muted[2]);
    store.SetInt("CharacterVoiceMuteList3", c.muted[3]);
    pick = c.pick;
    OpenTitle();
    EXPECT_TRUE(Played("start bgm0 BGMPA"));
    EXPECT_TRUE(Played(c.voice)) << c.voice;
  }
}

TEST_F(TitleControllerTest, WithoutAnInstantSaveGameStartBeginsANewGameAtOnceAndItsEndOpensAFreshTitle) {
  saves.instant = SaveData{};  // an instant save without a log is no position to continue from
  OpenTitle();
  EXPECT_FALSE(Node("Buttons/Continue").ActiveSelf());
  // A leftover save is planted so that the check after the tap can show that a new game drops it.
  ADV::Manager::ADVManager::CurrentSaveData = SaveData{};
  Tap(kGameStart);
  EXPECT_FALSE(journal.Has(Question()));
  EXPECT_TRUE(journal.Has("button Title Buttons/GameStart"));
  EXPECT_FALSE(ADV::Manager::ADVManager::CurrentSaveData);
  EXPECT_EQ(Title().animator()->CurrentStateName(), "Main");
  Frames(2);
  EXPECT_EQ(Title().animator()->CurrentStateName(), "Closing");
  // Brackets the closing animation: no game after about 0.9 seconds, one after about 1.1.
  Seconds(0.9);
  EXPECT_EQ(GamesMade(), 0);
  Seconds(0.2);
  EXPECT_EQ(GamesMade(), 1);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager"}));
  EXPECT_TRUE(Played("stop bgm0 BGMPA"));
  // The scenario's end.
  ASSERT_TRUE(ADV::Manager::ADVManager::AfterSceneClosedAction);
  // The exchange empties the static before the callback runs, so an action the callback might set
  // itself isn't wiped afterwards.
  std::exchange(ADV::Manager::ADVManager::AfterSceneClosedAction, nullptr)();
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
  EXPECT_EQ(game, (std::vector<std::string>{"made", "closed"}));
  EXPECT_EQ(journal.Count("open Title"), 2);
}

TEST_F(TitleControllerTest, WithAnInstantSaveGameStartAsksWhetherToContinue) {
  for (const bool yes : {true, false}) {
    manager = nullptr;
    screens = nullptr;
    journal.lines.clear();
    saves.instant = InstantSaveWithLog();
    OpenTitle();
    EXPECT_TRUE(Node("Buttons/Continue").ActiveSelf());
    Tap(kGameStart);
    EXPECT_TRUE(journal.Has(Question()));
    Frames(10);
    Tap(yes ? kYes : kNo);
    // Checked straight after the tap, before any frame runs: the answer settles at once whether
    // the game resumes the save or begins anew, and the closing animation only follows.
    EXPECT_EQ(ADV::Manager::ADVManager::CurrentSaveData.has_value(), yes);
    // A second tap while the dialog closes starts nothing more.
    Frames(3);
    Tap(yes ? kYes : kNo);
    Seconds(1.5);
    EXPECT_EQ(journal.Count("open ADV"), 1) << (yes ? "yes" : "no");
    EXPECT_EQ(journal.Count(std::string("answer Title ") + (yes ? "Yes" : "No")), 1);
  }
}

TEST_F(TitleControllerTest, ContinueResumesTheInstantSave) {
  saves.instant = InstantSaveWithLog();
  OpenTitle();
  Tap(kContinue);
  Seconds(1.1);
  EXPECT_TRUE(ADV::Manager::ADVManager::CurrentSaveData);
  EXPECT_EQ(GamesMade(), 1);
  EXPECT_FALSE(journal.Has(Question()));
}

TEST_F(TitleControllerTest, TheIdleTitleHandsOverToTheMovieWhichReturnsToAFreshTitle) {
  OpenTitle();
  saves.global.AlreadySawMovieList = {"title"};
  pick = 3;
  // OpenTitle() has used one second, so after 4.4 more the timer stands at 4.9 seconds; the next
  // 0.2 take it to 5.1, past the limit.
  Seconds(4.4);  // the title call restarted the timer half a second after the title opened
  EXPECT_EQ(Title().animator()->CurrentStateName(), "Main");
  Seconds(0.2);
  EXPECT_EQ(Title().animator()->CurrentStateName(), "Closing");
  EXPECT_FALSE(manager->IsOpen("TitleMovie"));
  Seconds(1.1);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title", "TitleMovie"}));
  // The title opened with pick 0, so the 3 shows that a new character is drawn on the way to the
  // movie.
  EXPECT_EQ(manager->SystemVoiceCharacterNumber, 3);
  journal.lines.clear();
  Tap({640, 360});
  Frames(2);
  // The new title opens before the movie closes, so the movie covers the change from the old title
  // to the new.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"close Title", "open Title", "close TitleMovie"}));
  EXPECT_EQ(Title().animator()->CurrentStateName(), "Intro");
}

TEST_F(TitleControllerTest, WithTheIdleTimeNegativeTheTitleNeverReturnsToTheMovie) {
  OpenTitle();
  Title().ShowTitleMovieTime = -1;
  // The timer is already running with the old limit, so it is started again to take up the
  // negative one. The title call restarts it as well and must respect the same value.
  Title().StartShowTitleMovieTimeWait();
  Title().PlayTitleVoice();
  Seconds(120);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Title"}));
  EXPECT_EQ(Title().animator()->CurrentStateName(), "Main");
}

TEST_F(TitleControllerTest, ExtrasStopTheIdleTimerAndMainMenuBringsItBack) {
  OpenTitle();
  Tap(kExtra);
  Frames(3);
  EXPECT_TRUE(Title().animator()->GetBool("IsShowExtraButtons"));
  EXPECT_TRUE(Node("ExtraButtons").ActiveSelf());
  EXPECT_FALSE(Node("Buttons").ActiveSelf());
  Seconds(10);
  EXPECT_FALSE(manager->IsOpen("TitleMovie"));
  // Main menu lies at the same point as Extra; which of them the tap reaches depends on the button
  // group that is active.
  Tap(kMainMenu);
  Frames(3);
  EXPECT_FALSE(Title().animator()->GetBool("IsShowExtraButtons"));
  EXPECT_TRUE(Node("Buttons").ActiveSelf());
  // Covers the full idle time of about five seconds, counted afresh from the return, and the
  // closing second after it.
  Seconds(6.2);
  EXPECT_TRUE(manager->IsOpen("TitleMovie"));
}

TEST_F(TitleControllerTest, ASecondFingerOnAnotherTitleButtonDoesNothing) {
  saves.instant = InstantSaveWithLog();
  OpenTitle();
  canvas.PointerDown(0, kGameStart);
  Tap(kContinue, 1);
  Tap(kExtra, 1);
  Frames(2);
  EXPECT_FALSE(Title().animator()->GetBool("IsShowExtraButtons"));
  // Longer than the closing animation, so a game wrongly started by the second finger would have
  // been made by now.
  Seconds(1.5);
  EXPECT_EQ(GamesMade(), 0);
  // A key's click while the finger holds its button does nothing either.
  Title().ButtonOf(TitleController::ButtonType::Extra)->GetButton().Click();
  EXPECT_FALSE(Title().animator()->GetBool("IsShowExtraButtons"));
  // The press of the first finger survived all the ignored clicks, and its release asks the
  // question. The journal therefore holds exactly one button line.
  canvas.PointerUp(0, kGameStart);
  EXPECT_TRUE(journal.Has(Question()));
  EXPECT_EQ(std::count_if(journal.lines.begin(), journal.lines.end(), [](const auto& l) { return l.starts_with("button"); }), 1);
}

TEST_F(TitleControllerTest, AKeysClickPressesAButtonWithoutAPointer) {
  OpenTitle();
  Title().ButtonOf(TitleController::ButtonType::Extra)->GetButton().Click();
  EXPECT_TRUE(Title().animator()->GetBool("IsShowExtraButtons"));
}

TEST_F(TitleControllerTest, ButtonsOfScreensThisBuildLacksAreDisabledUntilTheScreenExists) {
  OpenTitle();
  using Type = TitleController::ButtonType;
  for (const Type type : {Type::Load, Type::Config, Type::CG, Type::Replay, Type::Movie, Type::Voice}) {
    EXPECT_FALSE(Title().ButtonOf(type)->GetButton().Interactable()) << TitleMenuController::Name(type);
  }
  for (const Type type : {Type::GameStart, Type::Continue, Type::Extra, Type::MainMenu}) {
    EXPECT_TRUE(Title().ButtonOf(type)->GetButton().Interactable()) << TitleMenuController::Name(type);
  }
  Tap(kLoad);
  EXPECT_FALSE(journal.Has("button Title Buttons/Load"));

  std::vector<std::string>& saveLoad = other;
  manager->RegisterScreen("Save_Load", [this] { return std::make_unique<MadeScreen>(other); });
  // The title is already open when the screen is registered, so its buttons have to be evaluated
  // again before Load takes a tap.
  Title().RefreshButtons();
  Tap(kLoad);
  EXPECT_EQ(saveLoad, (std::vector<std::string>{"made", "show Load"}));
  EXPECT_TRUE(ADV::Manager::ADVManager::AfterSceneClosedAction);
  Seconds(10);
  EXPECT_FALSE(manager->IsOpen("TitleMovie"));
}

TEST_F(TitleControllerTest, EachDamagedSaveFileIsToldOnce) {
  saves.setAside = {"Global.sav.damaged", "SaveDatas.sav.damaged"};
  OpenTitle();
  const std::string notice = std::string("dialog Title ") + TitleController::kDamagedSaveNotice + " [OK]";
  EXPECT_EQ(journal.Count(notice), 1);
  Tap(kOk);
  Seconds(0.5);
  // Two files are set aside, so answering the first notice brings up the second, with the same
  // text.
  EXPECT_EQ(journal.Count(notice), 2);
  EXPECT_TRUE(Title().Dialog()->IsShowing());
  Tap(kOk);
  Seconds(0.5);
  EXPECT_FALSE(Title().Dialog()->IsShowing());
  manager->LoadScene("Title");
  Seconds(1);
  // Opening the title again adds no notice: what has been told is remembered beyond the life of
  // one title screen.
  EXPECT_EQ(journal.Count(notice), 2);
}

}  // namespace
}  // namespace ShellTest
