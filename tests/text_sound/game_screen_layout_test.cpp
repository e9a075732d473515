// The demo game's game screen as the game code finds it: every node the window, the choices
// and the overlay look for, the templates they copy, and the pictures the layout names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/text.h"
#include "engine/ui/fake_textures.h"
#include "text_sound/choose_controller.h"
#include "text_sound/choose_manager.h"

namespace ADV::Manager {
namespace {

// Built from the source directory set at compile time, so the tests find the game's files whatever
// the working directory is.
const std::filesystem::path kGame = std::filesystem::path(ADVPLAY_SOURCE_DIR) / "game";

// Gives the whole file byte for byte, or nullopt when it cannot be opened. The screen manager uses
// it as its file reader, and the file table is read through it too.
std::optional<std::string> ReadGameFile(const std::string& path) {
  std::ifstream in(kGame / path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads the real ADV screen afresh for each test. The canvas and the textures are declared before
// the screen manager because it is built from references to them; the screen is loaded in the
// constructor body, once all members exist.
class GameScreenLayoutTest : public ::testing::Test {
 protected:
  GameScreenLayoutTest() { screen = screens.LoadScreen("ADV"); }

  // Declared first, so it is in place before the layout is loaded and outlives the other members.
  Engine::Log::Capture log;
  Engine::UI::Canvas canvas;
  Engine::UI::Testing::FakeTextures textures;
  Engine::UI::ScreenManager screens{canvas, textures, ReadGameFile};
  Engine::UI::Screen* screen = nullptr;
};

TEST_F(GameScreenLayoutTest, LoadsWithoutMistakes) {
  ASSERT_NE(screen, nullptr);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(screen->Errors().empty()) << screen->Errors().front();
}

// What the code relies on for one node. The active flag is the node's own, whatever its parents
// are: Movie/Image is expected active although Movie is not. The group flag is compared both ways,
// so an unexpected CanvasGroup fails as well as a missing one.
struct NodeCase {
  std::string path;
  bool active;
  bool group;  // carries a CanvasGroup
};

class GameScreenNodeTest : public GameScreenLayoutTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(GameScreenNodeTest, IsThereAsTheCodeExpects) {
  Engine::UI::Node* node = screen->Find(GetParam().path);
  ASSERT_NE(node, nullptr) << GetParam().path;
  EXPECT_EQ(node->ActiveSelf(), GetParam().active);
  EXPECT_EQ(node->GetComponent<Engine::UI::CanvasGroup>() != nullptr, GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Nodes, GameScreenNodeTest,
                         ::testing::Values(NodeCase{"Stage", true, false}, NodeCase{"Window", true, true},
                                           NodeCase{"Window/Frame", true, false}, NodeCase{"Window/Texts", true, true},
                                           NodeCase{"Window/Texts/Message", true, true},
                                           NodeCase{"Window/Texts/Message/Text", true, false},
                                           NodeCase{"Window/Texts/Message/AllText", true, false},
                                           NodeCase{"Window/Texts/Name", false, true},
                                           NodeCase{"Window/Texts/Name/Plate", true, false},
                                           NodeCase{"Window/Texts/Name/Text", true, false},
                                           NodeCase{"Window/Repeat", false, false}, NodeCase{"Choices", false, false},
                                           NodeCase{"Movie", false, false}, NodeCase{"Movie/Image", true, false},
                                           NodeCase{"Overlay", false, true}));

// One text shows the message and the other, fully transparent, is laid out to measure it.
// Positions measured on the second hold for the first only while font size, line spacing,
// alignment and stage corners are equal, so change these in the layout for both together.
TEST_F(GameScreenLayoutTest, TheTextsMeasureAndShowAlike) {
  const auto* text = screen->Find<Engine::UI::Text>(screen->Config().GetString("message.text"));
  const auto* allText = screen->Find<Engine::UI::Text>(screen->Config().GetString("message.allText"));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(allText, nullptr);
  EXPECT_EQ(text->FontSize(), allText->FontSize());
  EXPECT_EQ(text->LineSpacing(), allText->LineSpacing());
  EXPECT_EQ(text->Alignment(), allText->Alignment());
  EXPECT_EQ(text->GetNode().Transform().StageCorners(), allText->GetNode().Transform().StageCorners());
  EXPECT_EQ(allText->Color().a, 0);  // measures only
  EXPECT_FALSE(allText->RaycastTarget());
  EXPECT_TRUE(text->Outline());
}

TEST_F(GameScreenLayoutTest, TheOverlayIsOnTopAndClearUntilItFades) {
  Engine::UI::Node* overlay = screen->Find("Overlay");
  ASSERT_NE(overlay, nullptr);
  // The overlay has to be the root's last child. A node added after it in the layout breaks this.
  EXPECT_EQ(overlay->GetSiblingIndex(), screen->Root().ChildCount() - 1);
  EXPECT_EQ(overlay->GetComponent<Engine::UI::CanvasGroup>()->Alpha(), 0);
  EXPECT_NE(overlay->GetComponent<Engine::UI::Image>(), nullptr);
}

// Copies both templates the way the game does, taking their names from the screen's config, and
// checks the components on the copies. The ruby template must carry its Text on its top node here,
// while the choice box keeps its Text on a child called Label.
TEST_F(GameScreenLayoutTest, TheTemplatesBuildAButtonAndARubyLabel) {
  Engine::UI::Node& parent = screen->Root();
  Engine::UI::Node* ruby = screen->Instantiate(screen->Config().GetString("message.rubyTemplate"), parent);
  ASSERT_NE(ruby, nullptr);
  EXPECT_NE(ruby->GetComponent<Engine::UI::CanvasGroup>(), nullptr);
  ASSERT_NE(ruby->GetComponent<Engine::UI::Text>(), nullptr);
  EXPECT_EQ(ruby->GetComponent<Engine::UI::Text>()->Alignment(), Engine::UI::TextAnchor::LowerCenter);
  // A position places the label's bottom middle.
  EXPECT_EQ(ruby->Transform().Pivot(), (Engine::Vector2{0.5f, 0}));

  const ChooseManager::Look look = ChooseManager::ReadLook(screen->Config());
  Engine::UI::Node* box = screen->Instantiate(look.chooseBox, parent);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->GetComponent<Engine::UI::Image>(), nullptr);
  EXPECT_NE(box->GetComponent<Engine::UI::EventTrigger>(), nullptr);
  ASSERT_NE(box->Find("Label"), nullptr);
  EXPECT_NE(box->Find("Label")->GetComponent<Engine::UI::Text>(), nullptr);
}

TEST_F(GameScreenLayoutTest, EightAnswersFitOnTheStage) {
  Engine::UI::Node* container = screen->Find("Choices");
  ASSERT_NE(container, nullptr);
  ChooseManager choices(*screen, *container, ChooseManager::ReadLook(screen->Config()));
  // The callback does nothing because no answer is picked; only the placing of the buttons
  // matters.
  choices.Open({"0", "1", "2", "3", "4", "5", "6", "7"}, [](int) {});
  ASSERT_EQ(choices.Buttons().size(), 8u);
  // Starting at 0 makes the first button prove that it does not stick out above the stage. After
  // that, each top edge is compared with the bottom edge of the button before; touching is
  // allowed.
  float previousBottom = 0;
  for (const auto& button : choices.Buttons()) {
    // Corner 0 is the top left and corner 2 the bottom right, with y growing downwards, so a
    // button spans from corners[0].y to corners[2].y.
    const auto corners = button->GetNode()->Transform().StageCorners();
    EXPECT_GE(corners[0].y, previousBottom);  // top to bottom, no overlap
    EXPECT_LE(corners[2].y, 720);
    previousBottom = corners[2].y;
  }
}

// The message text sets the animator's bool `Running` while a finished line waits for a tap; the
// mark must then show and move, and vanish again when the next line starts.
TEST_F(GameScreenLayoutTest, TheClickWaitMarkShowsAndBobsOnlyWhileALineWaits) {
  Engine::UI::Node* wait = screen->Find(screen->Config().GetString("message.clickWait"));
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(wait, &screen->Root());
  auto* animator = wait->GetComponent<Engine::UI::Animator>();
  ASSERT_NE(animator, nullptr) << "without it the text falls back to the plain mark";
  Engine::UI::Node* mark = wait->Find("Mark");
  ASSERT_NE(mark, nullptr);
  const auto* image = mark->GetComponent<Engine::UI::Image>();
  ASSERT_NE(image, nullptr);
  // The animator acts during an update, so the resting state can be read only after one has run.
  canvas.Update(0.1);
  EXPECT_EQ(image->Color().a, 0) << "hidden before any line waits";

  animator->SetBool("Running", true);
  // A set keeps distinct heights only, so its size tells how many different positions the mark
  // took. A mark that stands still would leave one entry.
  std::set<float> heights;
  float faintest = 1;
  // 24 updates of 0.05 s cover 1.2 s. The first four, 0.2 s, are left to the fade-in, and the
  // other 20 are sampled.
  for (int step = 0; step < 24; ++step) {
    canvas.Update(0.05);
    if (step >= 4) {  // past the fade-in
      heights.insert(mark->Transform().AnchoredPosition().y);
      faintest = std::min(faintest, image->Color().a);
    }
  }
  EXPECT_GT(faintest, 0.5f) << "shown the whole time the line waits";
  EXPECT_GT(heights.size(), 3u) << "it moves";

  animator->SetBool("Running", false);
  // The mark gets two updates, 0.1 s in all, to vanish. A fade-out longer than that in the
  // animation would fail here.
  canvas.Update(0.05);
  canvas.Update(0.05);
  EXPECT_EQ(image->Color().a, 0) << "gone when the next line starts";
}

// Follows each picture from its name in the layout to a file on disk: the fake textures note the
// names asked for, the file table turns a name into a path, and that path must exist.
TEST_F(GameScreenLayoutTest, EveryPictureItNamesIsInTheGamesFileTable) {
  ChooseManager choices(*screen, *screen->Find("Choices"), ChooseManager::ReadLook(screen->Config()));
  choices.Open({"a"}, [](int) {});  // the button looks are looked up when a button is made
  const nlohmann::json table = nlohmann::json::parse(*ReadGameFile("FileList.json"));
  const std::set<std::string> asked(textures.asked.begin(), textures.asked.end());
  // These names must have been asked for. Without this list the loop below would also pass if the
  // layout had asked for nothing.
  for (const char* picture : {"ui_window_frame", "ui_name_plate", "ui_choice_button", "ui_choice_button_selected",
                              "ui_repeat_voice", "ui_click_wait"}) {
    EXPECT_TRUE(asked.contains(picture)) << picture;
  }
  for (const std::string& name : asked) {
    // Before a slash the resource layer reads the name of an imported archive.
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    // This has to stop the test: reading a missing key of a const JSON object with [] is undefined
    // behaviour.
    ASSERT_TRUE(table.contains(name)) << name;
    // The second element of a table entry is the path inside the game folder, without its
    // extension.
    const std::string path = table[name][1].get<std::string>() + ".png";
    EXPECT_TRUE(std::filesystem::is_regular_file(kGame / path)) << path;
  }
}

}  // namespace
}  // namespace ADV::Manager
