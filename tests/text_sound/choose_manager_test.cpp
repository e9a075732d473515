/*
 * Drives a list of choices through a canvas and checks which buttons appear, where they stand, how
 * they look and which number comes back as the answer. The fixture serves a small JSON layout from
 * a map, loads the screen and builds the manager on its container; a test then opens labels and
 * acts through pointer events or direct calls. Answers collect in one vector, so a missing,
 * repeated or wrong answer shows as a different list. Two tests build a second manager on the same
 * container with a changed look.
 */
#include "text_sound/choose_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/text.h"
#include "engine/ui/fake_textures.h"
#include "text_sound/choose_controller.h"

namespace ADV::Manager {
namespace {

using Engine::Vector2;

// A full-stage container and a 400 x 50 button template whose own picture is "background",
// so that both configured pictures differ from it.
constexpr const char* kLayout = R"({
  "config": {"choices": {"template": "Box", "maxChooseCount": 7, "spacing": 84,
                         "nonSelectedImage": "panel", "selectedImage": "portrait",
                         "nonSelectedColor": "#808080", "selectedColor": "#FFCC00"}},
  "templates": {
    "Box": {"size": [400, 50],
            "components": [{"type": "Image", "imageType": "sliced",
                            "sprite": {"texture": "background", "border": [8, 8, 8, 8]}},
                           {"type": "EventTrigger"}],
            "children": [{"name": "Label", "anchor": "stretch",
                          "components": [{"type": "Text", "raycastTarget": false}]}]}
  },
  "children": [{"name": "Choices", "anchor": "stretch", "active": false}]
})";

// The layout's two colours as floats: #808080 is 128 in each channel, and #FFCC00 is 255, 204, 0.
// Change them together with kLayout.
constexpr Engine::Color kNormalColor{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
constexpr Engine::Color kSelectedColor{1, 204 / 255.0f, 0, 1};
constexpr std::uint32_t kPanel = 1;     // the fake textures' handle of "panel"
constexpr std::uint32_t kPortrait = 2;  // and of "portrait"

// Member order matters. The screen manager takes the canvas, the textures and a reader over
// `files`, so these are declared before it; `choices` comes after it and is therefore destroyed
// before the screens whose nodes it was given.
class ChooseManagerTest : public ::testing::Test {
 protected:
  ChooseManagerTest() {
    // Must be in the map before LoadScreen(), whose reader looks the path up there and returns
    // nullopt for a path it does not find.
    files["layouts/Choices.json"] = kLayout;
    screen = screens.LoadScreen("Choices");
    container = screen->Find("Choices");
    choices = std::make_unique<ChooseManager>(*screen, *container, ChooseManager::ReadLook(screen->Config()));
  }

  // Records the answer and leaves the choice open, so a test can look at the buttons afterwards.
  // The test that closes from within the answer passes its own callback.
  void Open(const std::vector<std::string>& labels) {
    choices->Open(labels, [this](int n) { answers.push_back(n); });
  }
  // The middle of button `n` on the stage (y down).
  Vector2 Middle(int n) const {
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre. `n` must be the
    // index of a button in the fixture's own manager, as nothing checks it here.
    const auto corners = choices->Buttons()[static_cast<std::size_t>(n)]->GetNode()->Transform().StageCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  void Tap(Vector2 at) {
    // The move comes first so that the pointer is already over the spot when it is pressed, as
    // with a real mouse.
    canvas.PointerMove(0, at);
    canvas.PointerDown(0, at);
    canvas.PointerUp(0, at);
  }
  static std::uint32_t Texture(const ChooseController& button) {
    return button.GetImage()->Sprite()->texture.id.index;
  }

  // Declared first, so it is already capturing while the layout is loaded and the manager is
  // built.
  Engine::Log::Capture log;
  Engine::UI::Canvas canvas;
  Engine::UI::Testing::FakeTextures textures;
  std::map<std::string, std::string> files;
  Engine::UI::ScreenManager screens{canvas, textures, [this](const std::string& path) -> std::optional<std::string> {
                                      const auto it = files.find(path);
                                      return it == files.end() ? std::nullopt : std::optional(it->second);
                                    }};
  Engine::UI::Screen* screen = nullptr;
  Engine::UI::Node* container = nullptr;
  std::unique_ptr<ChooseManager> choices;
  std::vector<int> answers;
};

struct CountCase {
  std::string name;
  int labels;
  int buttons;
};

// The layout's maxChooseCount of 7 is the highest index, not a count, so up to 8 buttons appear (0
// to 7). Nine labels lose the last one, and no labels still give one button with an empty text.
class ButtonCountTest : public ChooseManagerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ButtonCountTest, OneButtonPerLabelUpToTheHighestIndex) {
  std::vector<std::string> labels;
  for (int i = 0; i < GetParam().labels; ++i) labels.push_back("answer " + std::to_string(i));
  Open(labels);
  // ASSERT, because the loop below indexes Buttons() up to this count.
  ASSERT_EQ(static_cast<int>(choices->Buttons().size()), GetParam().buttons);
  EXPECT_EQ(container->ChildCount(), GetParam().buttons);
  EXPECT_TRUE(container->ActiveSelf());
  for (int i = 0; i < GetParam().buttons; ++i) {
    const ChooseController& button = *choices->Buttons()[static_cast<std::size_t>(i)];
    EXPECT_EQ(button.ChooseNum(), i);
    EXPECT_EQ(button.GetLabel()->Value(), i < GetParam().labels ? labels[static_cast<std::size_t>(i)] : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonCountTest,
                         ::testing::Values(CountCase{"None", 0, 1}, CountCase{"One", 1, 1}, CountCase{"Three", 3, 3},
                                           CountCase{"Eight", 8, 8}, CountCase{"NineKeepsEight", 9, 8}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChooseManagerTest, AChoiceWithoutAnswersSaysSoAndStaysAnswerable) {
  Open({});
  EXPECT_TRUE(log.Contains("no answers"));
  // The lone empty button has to answer 0, or a choice without answers could not be left.
  Tap(Middle(0));
  EXPECT_EQ(answers, std::vector<int>{0});
}

TEST_F(ChooseManagerTest, ButtonsStackFromTheTopAboutTheMiddleSpacingApart) {
  // The stage is 1280 x 720, so its middle is (640, 360). Three buttons stand at y 276, 360 and
  // 444; two stand half a spacing either side, at 318 and 402. The second Open() comes without a
  // Close() and replaces the first list.
  Open({"a", "b", "c"});
  EXPECT_FLOAT_EQ(Middle(0).y, 360 - 84);
  EXPECT_FLOAT_EQ(Middle(1).y, 360);
  EXPECT_FLOAT_EQ(Middle(2).y, 360 + 84);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Middle(i).x, 640);
  Open({"a", "b"});  // an even count straddles the middle
  EXPECT_FLOAT_EQ(Middle(0).y, 360 - 42);
  EXPECT_FLOAT_EQ(Middle(1).y, 360 + 42);
}

TEST_F(ChooseManagerTest, ThePointerOverAButtonGivesItAloneTheSelectedLook) {
  Open({"a", "b"});
  const ChooseController& first = *choices->Buttons()[0];
  const ChooseController& second = *choices->Buttons()[1];
  EXPECT_FALSE(first.IsSelect());
  EXPECT_EQ(Texture(first), kPanel);
  EXPECT_EQ(first.GetLabel()->Color(), kNormalColor);
  // The template's slicing stays with the configured pictures.
  EXPECT_EQ(first.GetImage()->Sprite()->border.left, 8);

  canvas.PointerMove(0, Middle(0));
  EXPECT_TRUE(first.IsSelect());
  EXPECT_EQ(Texture(first), kPortrait);
  EXPECT_EQ(first.GetLabel()->Color(), kSelectedColor);

  canvas.PointerMove(0, Middle(1));
  EXPECT_FALSE(first.IsSelect());
  EXPECT_EQ(Texture(first), kPanel);
  EXPECT_TRUE(second.IsSelect());

  // The 400 wide buttons span x 440 to 840, so (20, 20) is off both of them and the selection must
  // fall back to none, which reads as -1.
  canvas.PointerMove(0, {20, 20});
  EXPECT_FALSE(second.IsSelect());
  EXPECT_EQ(second.GetLabel()->Color(), kNormalColor);
  EXPECT_EQ(choices->SelectedIndex(), -1);
}

TEST_F(ChooseManagerTest, AReleaseAwayFromEveryButtonChoosesNothing) {
  Open({"a", "b"});
  canvas.PointerMove(0, Middle(0));
  canvas.PointerDown(0, Middle(0));
  EXPECT_TRUE(answers.empty());  // a press alone does nothing
  // Dragging off before the release cancels the press; the tap that follows both starts and ends
  // on empty stage.
  canvas.PointerMove(0, {20, 20});
  canvas.PointerUp(0, {20, 20});
  Tap({20, 700});
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(choices->IsOpen());
}

TEST_F(ChooseManagerTest, AReleaseOnAButtonAnswersOnceWithItsNumber) {
  // As the game does: the answer closes the choice, destroying the button being released.
  choices->Open({"a", "b", "c"}, [this](int n) {
    answers.push_back(n);
    choices->Close();
  });
  Tap(Middle(1));
  // Flushed before the checks, so they see the state after the closing from inside the release has
  // been carried through.
  canvas.Flush();
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(choices->IsOpen());
  // With three buttons the middle one stood at (640, 360); a button left behind there would answer
  // a second time.
  Tap({640, 360});  // where button 1 was
  EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(ChooseManagerTest, CloseHidesTheContainerAndDestroysTheButtons) {
  Open({"a", "b"});
  choices->Close();
  // The child count is read after the flush, not straight after Close().
  canvas.Flush();
  EXPECT_FALSE(choices->IsOpen());
  EXPECT_FALSE(container->ActiveSelf());
  EXPECT_EQ(container->ChildCount(), 0);
  EXPECT_TRUE(choices->Buttons().empty());
  Open({"c"});  // a later choice starts from an empty container
  EXPECT_EQ(container->ChildCount(), 1);
}

TEST_F(ChooseManagerTest, ChooseAnswersOnlyWithAButtonOnScreen) {
  EXPECT_FALSE(choices->Choose(0));  // no choice open
  Open({"a", "b"});
  // One below the range, one just past the last button, and one past the highest index the layout
  // allows.
  for (int n : {-1, 2, 8}) EXPECT_FALSE(choices->Choose(n)) << n;
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(choices->Choose(1));
  EXPECT_EQ(answers, std::vector<int>{1});
  // The button can still be read because the fixture's callback does not close the choice.
  // Choosing by number also moves the selected look to it.
  EXPECT_TRUE(choices->Buttons()[1]->IsSelect());
}

struct KeyCase {
  std::string name;
  std::vector<int> moves;
  int selected;
};

class SelectionKeysTest : public ChooseManagerTest, public ::testing::WithParamInterface<KeyCase> {};

// Counting the selected looks catches a move that lights the new button but forgets to clear the
// old one.
TEST_P(SelectionKeysTest, UpAndDownMoveTheSelectedLookAndWrap) {
  Open({"a", "b", "c"});
  for (int move : GetParam().moves) choices->MoveSelection(move);
  EXPECT_EQ(choices->SelectedIndex(), GetParam().selected);
  int looksSelected = 0;
  for (const auto& button : choices->Buttons()) looksSelected += button->IsSelect() ? 1 : 0;
  EXPECT_EQ(looksSelected, 1);
}

// Nothing is selected at first, so a step down lands on 0 and a step up on 2. Four steps down go
// 0, 1, 2 and back to 0; down then up goes 0, then 2.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionKeysTest,
                         ::testing::Values(KeyCase{"DownStartsAtTheFirst", {1}, 0}, KeyCase{"UpStartsAtTheLast", {-1}, 2},
                                           KeyCase{"DownTwice", {1, 1}, 1}, KeyCase{"DownWrapsToTheFirst", {1, 1, 1, 1}, 0},
                                           KeyCase{"UpWrapsToTheLast", {1, -1}, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChooseManagerTest, KeysAndThePointerShareOneSelection) {
  Open({"a", "b", "c"});
  // With nothing selected there is nothing to confirm, so the call must return false and give no
  // answer.
  EXPECT_FALSE(choices->ChooseSelected());
  canvas.PointerMove(0, Middle(2));
  // The pointer stays on button 2 while the key moves the selection from 2 to 1; the key's choice
  // wins until the pointer moves again.
  choices->MoveSelection(-1);  // from where the pointer is
  EXPECT_EQ(choices->SelectedIndex(), 1);
  EXPECT_FALSE(choices->Buttons()[2]->IsSelect());
  EXPECT_TRUE(choices->ChooseSelected());
  EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(ChooseManagerTest, ALayoutWithoutTheTemplateStillOffersAnswerableButtons) {
  ChooseManager::Look look = ChooseManager::ReadLook(screen->Config());
  look.chooseBox = "Missing";
  ChooseManager plain(*screen, *container, look);
  plain.Open({"a", "b"}, [this](int n) { answers.push_back(n); });
  EXPECT_TRUE(log.Contains("no template 'Missing'"));
  ASSERT_EQ(plain.Buttons().size(), 2u);
  EXPECT_EQ(plain.Buttons()[1]->GetLabel()->Value(), "b");
  // Middle() reads the fixture's own manager, so the centre is worked out here from this one's
  // button.
  const auto corners = plain.Buttons()[1]->GetNode()->Transform().StageCorners();
  Tap((corners[0] + corners[2]) * 0.5f);
  EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(ChooseManagerTest, TheLookComesFromTheConfigurationWithDefaultsForTheRest) {
  const ChooseManager::Look look = ChooseManager::ReadLook(screen->Config());
  EXPECT_EQ(look.chooseBox, "Box");
  EXPECT_EQ(look.maxChooseCount, 7);
  EXPECT_EQ(look.selectedImage, "portrait");
  EXPECT_EQ(look.selectedColor, "#FFCC00");
  // An empty configuration gives the built-in values, so the 7 here is a default and not the
  // layout's number.
  const ChooseManager::Look defaults = ChooseManager::ReadLook(Engine::UI::ScreenConfig());
  EXPECT_EQ(defaults.chooseBox, "ChooseBox");
  EXPECT_EQ(defaults.maxChooseCount, 7);
}

TEST_F(ChooseManagerTest, ANegativeHighestIndexStillOffersAnswerZero) {
  ChooseManager::Look look = ChooseManager::ReadLook(screen->Config());
  // The negative index is raised to 0, which leaves one button: "a" is kept and "b" dropped.
  look.maxChooseCount = -3;
  ChooseManager few(*screen, *container, look);
  EXPECT_EQ(few.MaxChooseCount(), 0);
  few.Open({"a", "b"}, [this](int n) { answers.push_back(n); });
  EXPECT_EQ(few.Buttons().size(), 1u);
}

}  // namespace
}  // namespace ADV::Manager
