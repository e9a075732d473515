// The moves between screens by name, the screens made by code, the preloaded screens, and the
// draw of the system voice's character.
#include "shell/game_manager.h"

#include "engine/ui/screen_controllers.h"
#include "shell_test_support.h"

namespace ShellTest {
namespace {

class GameManagerTest : public ShellFixture {
 protected:
  // Controllers are registered by name in a static registry that outlives the fixture, so a name
  // left behind would make a screen openable in later tests. The list is fixed: names a test never
  // registered are unregistered too.
  ~GameManagerTest() override {
    for (const char* name : {"Config", "VoiceView", "Save_Load", "Plain"}) Engine::UI::ScreenControllers::Unregister(name);
  }
};

// The smallest controller that can be registered, enough to make a screen name known to the
// registry.
class Nothing final : public Engine::UI::ScreenController {
 public:
  void Start(Engine::UI::Screen&) override {}
};

TEST_F(GameManagerTest, InitOpensTheManagerAndTheSplashWhichTheNextSceneReplaces) {
  downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);  // the splash stays
  Start();
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Splash"}));
  // The name is that of the scene loaded last, not the one before it: it changes to TitleMovie as
  // soon as that scene has replaced the splash.
  EXPECT_EQ(manager->PreviousSceneName(), "Splash");
  manager->LoadScene("TitleMovie");
  Frames(1);
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie"}));
  EXPECT_EQ(manager->PreviousSceneName(), "TitleMovie");
}

TEST_F(GameManagerTest, AScreenReplacingItselfOpensAfresh) {
  downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);
  Start();
  manager->LoadScene("Title");
  // Opened beside the title rather than in its place, so the reload below has to close the title
  // alone and leave the movie open.
  manager->LoadSceneAdditive("TitleMovie");
  // Only the reload's own entries are compared, which pins the order: the old title closes before
  // the new one opens.
  journal.lines.clear();
  manager->LoadScene("Title");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"close Title", "open Title"}));
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "TitleMovie", "Title"}));
}

TEST_F(GameManagerTest, AMadeScreenIsClosedAtOnceAndDeletedOnceNothingRuns) {
  downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);
  Start();
  manager->LoadScene("ADV");
  EXPECT_EQ(game, (std::vector<std::string>{"made"}));
  EXPECT_TRUE(manager->IsOpen("ADV"));
  EXPECT_FALSE(manager->IsOpen("Splash"));
  // The game screen's end: the title opens, and the game screen goes while it is still running.
  manager->LoadScene("Title");
  EXPECT_EQ(game, (std::vector<std::string>{"made", "closed"}));
  EXPECT_FALSE(manager->IsOpen("ADV"));
  // Closing it again, as the interpreter does after its end action, is nothing.
  manager->UnloadScene("ADV");
  // Closing and deleting are separate steps. The closed screen object lives on until this flush,
  // so code of its own that is still running keeps a valid object.
  canvas.Flush();
  EXPECT_EQ(game, (std::vector<std::string>{"made", "closed", "deleted"}));
  EXPECT_EQ(journal.Count("close ADV"), 1);
}

TEST_F(GameManagerTest, PreloadingFindsNothingUntilTheScreensExist) {
  downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);
  Start();
  // Taken before preloading, to show that names without a screen are passed over without a log
  // line.
  const std::size_t logged = log.Lines().size();
  manager->PreLoadScenes();
  EXPECT_EQ(Open(), (std::vector<std::string>{"GameManager", "Splash"}));
  EXPECT_EQ(log.Lines().size(), logged);
  EXPECT_FALSE(manager->ShowScene("Config"));

  std::vector<std::string>& voiceView = other;
  // The two ways to make a screen known: a factory given to the manager, and a controller in the
  // registry. Save_Load gets neither and stays closed.
  manager->RegisterScreen("VoiceView", [this] { return std::make_unique<MadeScreen>(other); });
  Engine::UI::ScreenControllers::Register("Config", [] { return std::make_unique<Nothing>(); });
  manager->PreLoadScenes();
  // The second call must not make open screens again, hence the single "made" below.
  manager->PreLoadScenes();
  EXPECT_EQ(voiceView, (std::vector<std::string>{"made"}));
  EXPECT_TRUE(manager->IsOpen("Config"));
  EXPECT_FALSE(manager->IsOpen("Save_Load"));
  EXPECT_TRUE(manager->ShowScene("VoiceView", "Favourites"));
  EXPECT_EQ(voiceView, (std::vector<std::string>{"made", "show Favourites"}));
}

TEST_F(GameManagerTest, TheSystemVoiceIsAmongTheCharactersHeard) {
  // `pick` is the fixture's draw, an index into the characters not muted. With 0 and 2 muted, 1
  // and 3 remain, so pick 1 gives 3. With all four muted the result is 0.
  struct Case {
    std::vector<bool> muted;
    int pick;
    int expected;
  };
  const Case cases[] = {
      {{false, false, false, false}, 2, 2},
      {{true, false, true, false}, 0, 1},
      {{true, false, true, false}, 1, 3},
      {{true, true, true, false}, 0, 3},
      {{true, true, true, true}, 0, 0},
      // Characters beyond the four never speak for the system.
      {{true, true, true, true, false, false, false, false}, 0, 0},
  };
  Make();
  for (const Case& c : cases) {
    settings.CharacterVoiceMuteList = c.muted;
    pick = c.pick;
    EXPECT_EQ(manager->SetRandomSystemVoiceCharacterNumber(4), c.expected) << "pick " << c.pick;
    EXPECT_EQ(manager->SystemVoiceCharacterNumber, c.expected);
  }
}

TEST_F(GameManagerTest, TheSoundChannelsTakeTheSettingsVolumes) {
  // Stored before Start, which brings the saved volume to the channel. A later change to the
  // settings is passed on with ApplySettings.
  store.SetFloat("BGMVolume", 0.25f);
  Start();
  EXPECT_FLOAT_EQ(manager->SoundManager().GetBGM(0)->Volume, 0.25f);
  settings.BGMVolume = 0.75f;
  manager->ApplySettings();
  EXPECT_FLOAT_EQ(manager->SoundManager().GetBGM(0)->Volume, 0.75f);
  // The manager's layout asks for one channel of each kind.
  EXPECT_EQ(manager->SoundManager().GetBGM(1), nullptr);
}

}  // namespace
}  // namespace ShellTest
