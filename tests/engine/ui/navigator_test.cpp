/*
 * Drives a Navigator with keys and pointer moves over a small screen of buttons and checks which
 * button is chosen, what is clicked and whether the input was used. The fixture pushes one scope
 * for the screen and records clicks by button name, so tests read their results from clicks,
 * SelectedName and the buttons' states. OnKey returning false means the key is left to the game.
 * Several tests push a second scope, which takes over the navigation until it goes, and the last
 * ones close scopes from inside callbacks or let one outlive its navigator.
 */
#include "engine/ui/navigator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::Place;

// A screen of 100 x 50 buttons placed by anchored position (y up) about the stage centre:
//
//   A(-300, 100)   B(0, 100)    C(300, 100)
//   D(-300, 0)     E(0, 0)      F(300, 0)        E disabled
//                  G(0, -100)                    G hidden
//                  J(0, -150)                    J faded out (its group's alpha 0)
//                  K(0, -200)
//
// Below B, in the order of nearness, come E, G, J and K: only K can be gone to.
class NavigatorTest : public ::testing::Test {
 protected:
  // The order of this list is the order of the children under the screen, and the Tab tests expect
  // exactly that order. E, G and J are then made unusable in three different ways: by the button's
  // own flag, by an inactive node and by a group with alpha 0.
  NavigatorTest() {
    for (const auto& [name, position] : std::vector<std::pair<std::string, Vector2>>{
             {"A", {-300, 100}}, {"B", {0, 100}}, {"C", {300, 100}}, {"D", {-300, 0}}, {"E", {0, 0}},
             {"F", {300, 0}}, {"G", {0, -100}}, {"J", {0, -150}}, {"K", {0, -200}}}) {
      AddButton(screen, name, position);
    }
    buttons["E"]->Interactable(false);
    buttons["G"]->GetNode().SetActive(false);
    buttons["J"]->GetNode().AddComponent<CanvasGroup>().Alpha(0);
  }

  // Places a button whose clicks are recorded under its name, and files it in buttons for lookup.
  // The name is captured by value because the subscription outlives this call. A name used twice
  // would replace the earlier pointer in the map, so names must differ within a test.
  Button& AddButton(Node& parent, const std::string& name, Vector2 position) {
    Node& node = Place(parent, name, position, {100, 50});
    node.AddComponent<Image>();
    Button& button = node.AddComponent<Button>();
    button.OnClick().Subscribe([this, name](const Rx::Unit&) { clicks.push_back(name); });
    buttons[name] = &button;
    return button;
  }
  // The stage point at a button's centre (stage y runs down from the top).
  Vector2 Over(const std::string& name) const {
    // Turns y up about the centre into y down from the top of a 1280 x 720 stage: A at (-300, 100)
    // gives (340, 260). It holds only for buttons whose parent is centred on the stage, since the
    // parent's own offset is not added.
    const Vector2 anchored = buttons.at(name)->GetNode().Transform().AnchoredPosition();
    return {640 + anchored.x, 360 - anchored.y};
  }
  // Gives an empty string when nothing is chosen, so a test can compare without a null check.
  std::string SelectedName() const {
    const Selectable* selected = navigator.Selected();
    return selected != nullptr ? selected->GetNode().Name() : "";
  }
  // Chooses through the screen's scope, not through whichever scope is on top.
  void Select(const std::string& name) { scope.Select(buttons.at(name)); }

  // The order of these members matters: they are initialised from top to bottom, so the canvas
  // exists before the screen and the navigator before its scope. Destruction runs the other way,
  // so the scope goes before the navigator and the navigator before the canvas.
  Canvas canvas;
  Node& screen = Place(canvas.Root(), "Screen", {0, 0}, {1280, 720});
  std::map<std::string, Button*> buttons;
  std::vector<std::string> clicks;
  Navigator navigator{canvas};
  Navigator::Scope scope = navigator.Push(screen);
};

TEST_F(NavigatorTest, ArrowsGoToTheNearestUsableButtonAndStopAtTheEdge) {
  struct Case {
    std::string from;
    Key key;
    std::string to;
  };
  // Each row chooses its own start, so no row depends on where the one before it ended. At the
  // edges OnKey is still expected to return true: an arrow that moves nothing is used up and does
  // not reach the game.
  const std::vector<Case> cases = {
      {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"A", Key::Down, "D"},
      {"C", Key::Left, "B"},  {"F", Key::Up, "C"},
      // Passes the disabled E, the hidden G and the faded-out J.
      {"B", Key::Down, "K"},  {"K", Key::Up, "B"},
      // The edges: the choice stays.
      {"A", Key::Left, "A"},  {"A", Key::Up, "A"},  {"K", Key::Down, "K"}, {"C", Key::Right, "C"},
  };
  for (const Case& c : cases) {
    Select(c.from);
    EXPECT_TRUE(navigator.OnKey(c.key)) << c.from << " " << static_cast<int>(c.key);
    EXPECT_EQ(SelectedName(), c.to) << c.from << " " << static_cast<int>(c.key);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(NavigatorTest, TheFirstKeyChoosesTheFirstButtonAndTabGoesRoundInLayoutOrder) {
  // With nothing chosen yet, Down moves nowhere and only picks the first button, A.
  EXPECT_TRUE(navigator.OnKey(Key::Down));
  EXPECT_EQ(SelectedName(), "A");
  std::vector<std::string> forwards;
  // Six buttons are usable, so from A the sixth Tab comes back to A and the seventh shows that the
  // round goes on to B.
  for (int i = 0; i < 7; ++i) {
    navigator.OnKey(Key::Tab);
    forwards.push_back(SelectedName());
  }
  EXPECT_EQ(forwards, (std::vector<std::string>{"B", "C", "D", "F", "K", "A", "B"}));
  std::vector<std::string> backwards;
  for (int i = 0; i < 3; ++i) {
    // Starts from B, where the seven Tabs ended, and wraps from A to K at the front of the order.
    navigator.OnKey(Key::Tab, KeyModifiers{.shift = true});
    backwards.push_back(SelectedName());
  }
  EXPECT_EQ(backwards, (std::vector<std::string>{"A", "K", "F"}));
}

TEST_F(NavigatorTest, ShiftTabWithNothingChosenStartsAtTheLast) {
  navigator.OnKey(Key::Tab, KeyModifiers{.shift = true});
  EXPECT_EQ(SelectedName(), "K");
}

TEST_F(NavigatorTest, TheChosenButtonLooksHighlightedAndOnlyIt) {
  Select("A");
  navigator.OnKey(Key::Right);
  EXPECT_EQ(buttons["B"]->CurrentState(), Selectable::State::Highlighted);
  EXPECT_EQ(buttons["A"]->CurrentState(), Selectable::State::Normal);
}

TEST_F(NavigatorTest, EnterAndSpaceClickTheChosenButtonOnce) {
  EXPECT_FALSE(navigator.OnKey(Key::Enter));  // nothing chosen: the key is the game's
  Select("C");
  EXPECT_TRUE(navigator.OnKey(Key::Enter));
  EXPECT_EQ(clicks, (std::vector<std::string>{"C"}));
  Select("D");
  EXPECT_TRUE(navigator.OnKey(Key::Space));
  EXPECT_EQ(clicks, (std::vector<std::string>{"C", "D"}));
}

TEST_F(NavigatorTest, AChosenButtonThatCannotBeUsedAnyMoreIsNotClicked) {
  Select("C");
  // C stays the chosen one here, so usability has to be checked when the key arrives and not just
  // when the choice is made.
  buttons["C"]->Interactable(false);
  EXPECT_FALSE(navigator.OnKey(Key::Enter));
  Select("D");
  // D's own flag is still on; what blocks it is the group on its parent, the screen.
  screen.AddComponent<CanvasGroup>().Interactable(false);
  EXPECT_FALSE(navigator.OnKey(Key::Enter));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(NavigatorTest, TheConfirmActionTakesEnterAndSpaceOnlyWhileNoButtonIsChosen) {
  int confirms = 0;
  scope.Confirm([&] { ++confirms; });
  EXPECT_TRUE(navigator.OnKey(Key::Enter));
  EXPECT_TRUE(navigator.OnKey(Key::Space));
  EXPECT_EQ(confirms, 2);
  Select("C");
  EXPECT_TRUE(navigator.OnKey(Key::Enter));
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"C"}));
  // A newer scope without one keeps the keys from it.
  Node& other = Place(canvas.Root(), "Other", {0, 0}, {10, 10});
  Navigator::Scope covering = navigator.Push(other);
  EXPECT_FALSE(navigator.OnKey(Key::Enter));
  EXPECT_EQ(confirms, 2);
}

TEST_F(NavigatorTest, EnterTakesTheClickPathOfAMouseClick) {
  // A toggle flips on a click as it does under the mouse.
  Node& node = Place(screen, "Toggle", {300, -200}, {100, 50});
  node.AddComponent<Image>();
  Toggle& toggle = node.AddComponent<Toggle>();
  scope.Select(&toggle);
  navigator.OnKey(Key::Enter);
  EXPECT_TRUE(toggle.IsOn());
}

TEST_F(NavigatorTest, EscapeRunsTheBackActionOnceAndOtherwiseIsTheGames) {
  EXPECT_FALSE(navigator.OnKey(Key::Escape));
  int backs = 0;
  scope.Back([&] { ++backs; });
  EXPECT_TRUE(navigator.OnKey(Key::Escape));
  EXPECT_EQ(backs, 1);
  // A back action is set by now, yet F5 is still passed on, as it has no meaning for the
  // navigation.
  EXPECT_FALSE(navigator.OnKey(Key::F5));
}

TEST_F(NavigatorTest, ThePointerChoosesTheUsableButtonItIsOver) {
  Select("A");
  EXPECT_TRUE(navigator.OnPointerMove(Over("C")));
  EXPECT_EQ(SelectedName(), "C");
  navigator.OnKey(Key::Left);  // the keys go on from where the mouse left the choice
  EXPECT_EQ(SelectedName(), "B");

  // Neither of these two moves clears the choice: B, reached by the key, remains chosen.
  EXPECT_FALSE(navigator.OnPointerMove(Over("E")));  // disabled
  EXPECT_FALSE(navigator.OnPointerMove({20, 20}));   // over nothing
  EXPECT_EQ(SelectedName(), "B");
}

TEST_F(NavigatorTest, ThePointerOverAButtonsLabelChoosesTheButton) {
  // The label has an image of its own and lies at F's centre, so the pointer meets the label
  // first. The button must then be found from its child.
  Node& label = Place(buttons["F"]->GetNode(), "Label", {0, 0}, {60, 20});
  label.AddComponent<Image>();
  EXPECT_TRUE(navigator.OnPointerMove(Over("F")));
  EXPECT_EQ(SelectedName(), "F");
}

// A dialog on top: only its buttons are navigated, and when it goes the screen has its choice back.
TEST_F(NavigatorTest, ANewerScopeTakesTheNavigationAndGivesItBack) {
  int screenBacks = 0;
  int dialogBacks = 0;
  scope.Back([&] { ++screenBacks; });
  Select("B");
  // The dialog spans x 440 to 840 on the stage and A spans 290 to 390. The pointer move over A
  // further down is therefore refused because of the scope, not because the dialog hides A.
  Node& dialog = Place(canvas.Root(), "Dialog", {0, 0}, {400, 200});  // A and the others stay uncovered
  dialog.AddComponent<Image>();
  AddButton(dialog, "Yes", {-100, -50});
  AddButton(dialog, "No", {100, -50});
  {
    Navigator::Scope dialogScope = navigator.Push(dialog, [&] { ++dialogBacks; });
    // Pushing the dialog's scope takes the highlight off B, but the screen's scope remembers B as
    // its choice and shows it again when the dialog's scope ends.
    EXPECT_EQ(buttons["B"]->CurrentState(), Selectable::State::Normal);
    navigator.OnKey(Key::Down);
    EXPECT_EQ(SelectedName(), "Yes");
    navigator.OnKey(Key::Up);  // B is above, but not in the dialog
    EXPECT_EQ(SelectedName(), "Yes");
    navigator.OnKey(Key::Right);
    navigator.OnKey(Key::Enter);
    navigator.OnKey(Key::Escape);
    EXPECT_FALSE(navigator.OnPointerMove(Over("A")));  // the screen's buttons are not the dialog's
    EXPECT_EQ(SelectedName(), "No");
  }
  // Only the scope has ended with the block; the dialog's nodes are still there, which is why the
  // state of No can be read below.
  EXPECT_EQ(clicks, (std::vector<std::string>{"No"}));
  EXPECT_EQ(dialogBacks, 1);
  EXPECT_EQ(screenBacks, 0);
  EXPECT_EQ(SelectedName(), "B");
  EXPECT_EQ(buttons["B"]->CurrentState(), Selectable::State::Highlighted);
  EXPECT_EQ(buttons["No"]->CurrentState(), Selectable::State::Normal);
  navigator.OnKey(Key::Escape);
  EXPECT_EQ(screenBacks, 1);
}

TEST_F(NavigatorTest, ABackActionMayCloseItsOwnScopeAndAClickItsScreen) {
  Node& dialog = Place(canvas.Root(), "Dialog", {0, 0}, {600, 300});
  Button& ok = AddButton(dialog, "OK", {0, 0});
  // Held by pointer so that a callback can destroy the scope at a moment of its choosing.
  auto dialogScope = std::make_unique<Navigator::Scope>(navigator.Push(dialog));
  // Destroys the scope, and with it the owner of this action, while OnKey is still running it.
  // OnKey must not touch that scope afterwards.
  dialogScope->Back([&] { dialogScope.reset(); });
  EXPECT_TRUE(navigator.OnKey(Key::Escape));
  EXPECT_FALSE(dialogScope);

  dialogScope = std::make_unique<Navigator::Scope>(navigator.Push(dialog));
  // This is a second subscriber beside the recording one from AddButton. It removes both the scope
  // and the clicked button's dialog in the middle of the click.
  ok.OnClick().Subscribe([&](const Rx::Unit&) {
    dialogScope.reset();
    dialog.Destroy();
  });
  dialogScope->Select(&ok);
  EXPECT_TRUE(navigator.OnKey(Key::Enter));
  EXPECT_EQ(clicks, (std::vector<std::string>{"OK"}));
  // Nothing was ever chosen on the screen, so this Tab picks its first button.
  navigator.OnKey(Key::Tab);
  EXPECT_EQ(SelectedName(), "A");  // the screen's again
}

TEST(NavigatorLifetime, AScopeOutlivingItsNavigatorOrItsRootIsHarmless) {
  Canvas canvas;
  Node& screen = Place(canvas.Root(), "Screen", {0, 0}, {1280, 720});
  // Declared outside the block so that it is still alive when the navigator is destroyed.
  Navigator::Scope scope;
  {
    Navigator navigator(canvas);
    scope = navigator.Push(screen);
    EXPECT_TRUE(scope.IsHeld());
    // The root goes first, while the navigator still has the scope on it; keys and pointer moves
    // must then find nothing and return false.
    screen.Destroy();
    canvas.Flush();
    EXPECT_FALSE(navigator.OnKey(Key::Tab));
    EXPECT_FALSE(navigator.OnPointerMove({640, 360}));
  }
  // The scope notices that its navigator is gone. The calls below have no result to compare: they
  // pass by doing nothing and not crashing.
  EXPECT_FALSE(scope.IsHeld());
  scope.Back([] {});
  scope.Reset();
}

}  // namespace
}  // namespace Engine::UI
