/*
 * Plays pointer input and direct calls against buttons, toggles and sliders on a 1280 by 720
 * canvas, and checks their state, look and notifications. Small scene structs build the nodes,
 * subscribe to the control's events and record what arrives, so a test acts on the scene and then
 * compares the record. Pointer positions are stage coordinates worked out from where the scene
 * places its nodes. The tests also cover what outlives what: a button destroyed by its own click,
 * and a toggle group that goes before its toggles or together with them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::Place;
using State = Selectable::State;

// A 100 x 50 button in the stage's middle (590..690 x 335..385) inside a full-stage group.
struct ButtonScene {
  // The members are initialised in the order they are declared, and each builds on the ones above:
  // the canvas, then the group, the button's node and its components. Keep that order.
  Canvas canvas;
  Node& group = Place(canvas.Root(), "Group", {0, 0}, {1280, 720});
  Node& node = Place(group, "Button", {0, 0}, {100, 50});
  Image& image = node.AddComponent<Image>();
  Button& button = node.AddComponent<Button>();
  int clicks = 0;

  ButtonScene() {
    group.AddComponent<CanvasGroup>();
    // The handler keeps this scene's address, so a scene has to stay where it was built.
    button.OnClick().Subscribe([this](const Rx::Unit&) { ++clicks; });
  }
};

struct StateCase {
  std::string name;
  std::function<void(ButtonScene&)> act;
  State expected;
};

class ButtonStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ButtonStateTest, TintFollowsTheState) {
  ButtonScene scene;
  GetParam().act(scene);
  scene.canvas.Update(1.0 / 60);
  EXPECT_EQ(scene.button.CurrentState(), GetParam().expected);
  const Selectable::ColorBlock& colors = scene.button.Colors();
  // Indexed by the state's numeric value, so the order here must match the enumerators of State.
  const Color tints[] = {colors.normal, colors.highlighted, colors.pressed, colors.disabled};
  EXPECT_EQ(scene.image.Tint(), tints[static_cast<int>(GetParam().expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonStateTest,
    ::testing::Values(
        StateCase{"Normal", [](ButtonScene&) {}, State::Normal},
        StateCase{"Hovered", [](ButtonScene& s) { s.canvas.PointerMove(0, {640, 360}); }, State::Highlighted},
        StateCase{"Pressed", [](ButtonScene& s) { s.canvas.PointerDown(0, {640, 360}); }, State::Pressed},
        StateCase{"PressedThenMovedOff",
                  [](ButtonScene& s) {
                    s.canvas.PointerDown(0, {640, 360});
                    // The pointer is still down, but a button it has left shows neither the
                    // pressed nor the highlighted look.
                    s.canvas.PointerMove(0, {100, 100});
                  },
                  State::Normal},
        StateCase{"ReleasedOver",
                  [](ButtonScene& s) {
                    s.canvas.PointerDown(0, {640, 360});
                    s.canvas.PointerUp(0, {640, 360});
                  },
                  State::Highlighted},
        StateCase{"TouchLifted",
                  [](ButtonScene& s) {
                    s.canvas.PointerDown(1, {640, 360});
                    s.canvas.PointerUp(1, {640, 360});
                    // Once lifted, the touch leaves the canvas, so nothing hovers over the button.
                    // In the case above, pointer 0 stays over it after the release and the button
                    // ends up highlighted.
                    s.canvas.PointerLeave(1);
                  },
                  State::Normal},
        StateCase{"NotInteractable",
                  [](ButtonScene& s) {
                    s.button.Interactable(false);
                    // Disabled wins over a press at the same spot.
                    s.canvas.PointerDown(0, {640, 360});
                  },
                  State::Disabled},
        StateCase{"GroupNotInteractable", [](ButtonScene& s) { s.group.GetComponent<CanvasGroup>()->Interactable(false); },
                  State::Disabled},
        StateCase{"ReEnabledWhileHovered",
                  [](ButtonScene& s) {
                    s.button.Interactable(false);
                    // The hover is tracked even while the button is disabled, so enabling it
                    // highlights it at once, without another move.
                    s.canvas.PointerMove(0, {640, 360});
                    s.button.Interactable(true);
                  },
                  State::Highlighted}),
    [](const auto& info) { return info.param.name; });

TEST(ButtonTarget, IsTheNodesGraphicEvenWhenAddedLaterUntilAnotherIsChosen) {
  Canvas canvas;
  Node& node = Place(canvas.Root(), "Button", {0, 0}, {100, 50});
  // The button comes before any graphic, so it has to pick up the image when that is added to the
  // node.
  Button& button = node.AddComponent<Button>();
  Image& own = node.AddComponent<Image>();
  button.Interactable(false);
  EXPECT_EQ(own.Tint(), button.Colors().disabled);

  Image& other = Place(node, "Frame", {0, 0}, {10, 10}).AddComponent<Image>();
  button.TargetGraphic(&other);
  EXPECT_EQ(own.Tint(), (Color{}));  // the old target lets go of its look
  EXPECT_EQ(other.Tint(), button.Colors().disabled);
  // Choosing no target is a choice too: the button does not fall back to the image that is still
  // on its node.
  button.TargetGraphic(nullptr);
  EXPECT_EQ(button.TargetGraphic(), nullptr);
}

TEST(ButtonClick, ClicksOnlyWhileInteractable) {
  ButtonScene scene;
  scene.canvas.PointerDown(0, {640, 360});
  scene.canvas.PointerUp(0, {640, 360});
  EXPECT_EQ(scene.clicks, 1);
  // A click made by code counts like one made with the pointer, and below it is blocked by the
  // group in the same way.
  scene.button.Click();
  EXPECT_EQ(scene.clicks, 2);

  scene.group.GetComponent<CanvasGroup>()->Interactable(false);
  scene.canvas.PointerDown(0, {640, 360});
  scene.canvas.PointerUp(0, {640, 360});
  scene.button.Click();
  EXPECT_EQ(scene.clicks, 2);
}

TEST(ButtonClick, HandlerMayCloseTheScreenOfItsButton) {
  ButtonScene scene;
  // This second subscriber destroys an ancestor of the button while the button is still reporting
  // its click. The counter from the scene has subscribed first.
  scene.button.OnClick().Subscribe([&scene](const Rx::Unit&) { scene.group.Destroy(); });
  scene.canvas.PointerDown(0, {640, 360});
  scene.canvas.PointerUp(0, {640, 360});
  EXPECT_EQ(scene.clicks, 1);
  EXPECT_EQ(scene.canvas.Root().ChildCount(), 0);
  // Nothing is expected of these calls except that they run through, with the button gone from
  // under the pointer.
  scene.canvas.PointerDown(0, {640, 360});
  scene.canvas.Update(1.0 / 60);
}

Sprite MakeSprite(std::uint32_t texture) {
  Sprite sprite;
  // The number becomes the index of the texture id, which the test reads back to tell the sprites
  // apart.
  sprite.texture = {{texture, 1}, {32, 32}};
  return sprite;
}

TEST(ButtonSpriteSwap, ShowsEachStatesSpriteAndAdoptsANewNormalOne) {
  ButtonScene scene;
  scene.image.Sprite(MakeSprite(1));
  Selectable::SpriteState sprites;
  sprites.pressed = MakeSprite(2);
  sprites.disabled = MakeSprite(3);
  scene.button.Sprites(sprites);
  scene.button.TransitionMode(Selectable::Transition::SpriteSwap);
  EXPECT_EQ(scene.image.Tint(), (Color{}));  // tinting is over

  scene.canvas.PointerDown(0, {640, 360});
  EXPECT_EQ(scene.image.Sprite()->texture.id.index, 2u);
  scene.canvas.PointerUp(0, {640, 360});
  EXPECT_EQ(scene.image.Sprite()->texture.id.index, 1u);  // no highlighted sprite: the normal one

  // Game code puts another sprite on the button (an OK button instead of Yes): that is normal now.
  scene.image.Sprite(MakeSprite(7));
  // The disabled sprite covers number 7 for a while. Enabling the button brings back 7 and not 1,
  // which shows that the assignment replaced the remembered normal sprite.
  scene.button.Interactable(false);
  EXPECT_EQ(scene.image.Sprite()->texture.id.index, 3u);
  scene.button.Interactable(true);
  EXPECT_EQ(scene.image.Sprite()->texture.id.index, 7u);
}

// Three toggles in a row that do not yet belong to the group; a test that needs them in it joins
// them itself. The pointers refer to components owned by their nodes, so they dangle once those
// nodes are destroyed.
struct ToggleScene {
  Canvas canvas;
  Node& groupNode = canvas.Root().CreateChild("Options");
  ToggleGroup& group = groupNode.AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;

  ToggleScene() {
    for (int i = 0; i < 3; ++i) {
      // Side by side: 490..590, 590..690, 690..790 across, 335..385 down.
      Node& node = Place(groupNode, "Option" + std::to_string(i), {-100.0f + 100.0f * i, 0}, {100, 50});
      node.AddComponent<Image>();
      Image& mark = Place(node, "Mark", {0, 0}, {20, 20}).AddComponent<Image>();
      // The mark lies in the middle of its toggle, right where Tap presses, and must let the
      // pointer through to the node beneath.
      mark.RaycastTarget(false);
      Toggle& toggle = node.AddComponent<Toggle>();
      toggle.Mark(&mark);
      // Changes are logged as the toggle's number and its new state: "2+" means that toggle 2 went
      // on.
      toggle.OnValueChanged().Subscribe([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
      toggles.push_back(&toggle);
    }
  }
  void Tap(int index) {
    // The centre of the toggle: index 2 gives 740, the middle of 690..790.
    const Vector2 at{540.0f + 100.0f * index, 360};
    canvas.PointerDown(0, at);
    canvas.PointerUp(0, at);
  }
  bool MarkShown(int index) { return toggles[index]->Mark()->Enabled(); }
};

TEST(ToggleAlone, ClickFlipsItAndTheMarkFollows) {
  ToggleScene scene;
  EXPECT_FALSE(scene.MarkShown(0));
  scene.Tap(0);
  scene.Tap(0);
  // Setting the value silently still moves the mark, but leaves no third entry in the log.
  scene.toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(scene.changes, (std::vector<std::string>{"0+", "0-"}));
  EXPECT_TRUE(scene.MarkShown(0));
}

TEST(ToggleInGroup, OnlyOneIsOnAndTheOneOnStaysOnUnlessSwitchingOffIsAllowed) {
  ToggleScene scene;
  for (Toggle* toggle : scene.toggles) toggle->Group(&scene.group);
  scene.Tap(0);
  scene.Tap(2);
  // Tapping toggle 2 reports "0-" before "2+", so a listener hears the old choice go off before
  // the new one comes on.
  EXPECT_EQ(scene.changes, (std::vector<std::string>{"0+", "0-", "2+"}));
  EXPECT_FALSE(scene.MarkShown(0));
  EXPECT_TRUE(scene.MarkShown(2));
  scene.Tap(2);  // stays on
  EXPECT_TRUE(scene.toggles[2]->IsOn());
  EXPECT_EQ(scene.group.ActiveToggles(), (std::vector<Toggle*>{scene.toggles[2]}));

  scene.group.AllowSwitchOff(true);
  scene.Tap(2);
  EXPECT_FALSE(scene.group.AnyTogglesOn());

  // Joining a group while on turns the others off.
  scene.toggles[1]->IsOn(true);
  // Toggle 0 has to leave the group first. Switched on as a member it would turn toggle 1 off by
  // itself, and joining would prove nothing.
  scene.toggles[0]->Group(nullptr);
  scene.toggles[0]->IsOn(true);
  scene.toggles[0]->Group(&scene.group);
  EXPECT_FALSE(scene.toggles[1]->IsOn());
}

TEST(ToggleInGroup, AGroupThatGoesFirstLeavesItsTogglesSafe) {
  ToggleScene scene;
  // A group on a node of its own goes while its toggles stay: they no longer belong to it, and
  // a click turns the one that is on off again, as for a toggle alone.
  Node& radioNode = scene.canvas.Root().CreateChild("Radio");
  ToggleGroup& radio = radioNode.AddComponent<ToggleGroup>();
  for (Toggle* toggle : scene.toggles) toggle->Group(&radio);
  scene.Tap(0);
  radioNode.Destroy();
  // Flushing completes the destruction, so the group is really gone when its toggles are asked
  // about it.
  scene.canvas.Flush();
  for (Toggle* toggle : scene.toggles) EXPECT_EQ(toggle->Group(), nullptr);
  scene.Tap(0);
  scene.Tap(1);
  scene.Tap(2);
  // After the group is gone, the second tap on 0 turns it off, and 1 and 2 can both be on, as
  // nothing links them any more.
  EXPECT_EQ(scene.changes, (std::vector<std::string>{"0+", "0-", "1+", "2+"}));

  // A group's node destroyed with the toggles under it: they go with it, and their destructors
  // must not reach the deleted group.
  for (Toggle* toggle : scene.toggles) toggle->Group(&scene.group);
  // Taken while the toggle still exists: after the flush its pointer must not be followed, but the
  // token can still be asked.
  const LivenessToken firstToggle = scene.toggles[0]->AliveToken();
  scene.groupNode.Destroy();
  scene.canvas.Flush();
  EXPECT_FALSE(firstToggle.IsAlive());
}

// A slider across 440..840 (400 wide) with a fill and a handle in a sliding area of the same box.
struct SliderScene {
  Canvas canvas;
  Node& node = Place(canvas.Root(), "Slider", {0, 0}, {400, 40});
  Node& area = node.CreateChild("Area");
  Node& fill = area.CreateChild("Fill");
  Node& handle = area.CreateChild("Handle");
  Slider& slider = node.AddComponent<Slider>();
  std::vector<float> values;

  SliderScene() {
    node.AddComponent<Image>();
    // Anchors from corner to corner with no size of its own stretch the area over the whole
    // slider, so a position along it is also a position along the 400 units.
    area.Transform().AnchorMin({0, 0});
    area.Transform().AnchorMax({1, 1});
    area.Transform().SizeDelta({0, 0});
    fill.Transform().AnchorMin({0, 0});
    // The fill starts with no width at the left edge and with full height; the slider then shows
    // its value by moving the fill's anchors along x.
    fill.Transform().AnchorMax({0, 1});
    fill.Transform().SizeDelta({0, 0});
    handle.Transform().SizeDelta({20, 0});
    slider.FillRect(&fill);
    slider.HandleRect(&handle);
    slider.OnValueChanged().Subscribe([this](float value) { values.push_back(value); });
  }
};

TEST(SliderValue, IsClampedRoundedAndReportedOnlyWhenItChanges) {
  SliderScene scene;
  scene.slider.Range(10, 0);  // swapped
  EXPECT_EQ(scene.slider.MinValue(), 0);
  EXPECT_EQ(scene.slider.MaxValue(), 10);
  scene.slider.Value(25);
  scene.slider.Value(10);
  scene.slider.WholeNumbers(true);
  scene.slider.Value(3.4f);
  scene.slider.Value(std::nanf(""));
  scene.slider.SetValueWithoutNotify(7);
  // 25 is clamped to 10 and reported, and the 10 after it changes nothing. Asking for whole
  // numbers leaves 10 as it is, 3.4 is rounded to 3, and a value that is not a number becomes 0,
  // the minimum here. The silent 7 is missing from the list.
  EXPECT_EQ(scene.values, (std::vector<float>{10, 3, 0}));
  EXPECT_EQ(scene.slider.Value(), 7);
  EXPECT_NEAR(scene.slider.NormalizedValue(), 0.7f, 1e-6);
  EXPECT_NEAR(scene.fill.Transform().AnchorMax().x, 0.7f, 1e-6);
  EXPECT_NEAR(scene.handle.Transform().AnchorMin().x, 0.7f, 1e-6);
}

TEST(SliderPointer, PressJumpsAndDragFollowsFromTheFirstMove) {
  SliderScene scene;
  // The slider starts at 440, so the press lies at (540 - 440) / 400 = 0.25; the move to 542 gives
  // 102 / 400 = 0.255.
  scene.canvas.PointerDown(0, {540, 360});  // a quarter along
  EXPECT_NEAR(scene.slider.Value(), 0.25f, 1e-5);
  scene.canvas.PointerMove(0, {542, 360});  // below the drag threshold, still followed
  EXPECT_NEAR(scene.slider.Value(), 0.255f, 1e-5);
  // Far to the right and below the slider's 340..380 band: the drag still holds, and the value
  // stops at its maximum.
  scene.canvas.PointerMove(0, {2000, 400});
  EXPECT_EQ(scene.slider.Value(), 1.0f);
  scene.canvas.PointerUp(0, {2000, 400});

  scene.slider.SliderDirection(Slider::Direction::RightToLeft);
  // The value is still 1, so the fill spans the whole area whichever side it grows from.
  EXPECT_NEAR(scene.fill.Transform().AnchorMin().x, 0.0f, 1e-6);
  scene.canvas.PointerDown(0, {540, 360});
  // Measured from the right, the same spot is 1 - 0.25 = 0.75, and the fill runs from 0.25 to the
  // right edge.
  EXPECT_NEAR(scene.slider.Value(), 0.75f, 1e-5);
  EXPECT_NEAR(scene.fill.Transform().AnchorMin().x, 0.25f, 1e-6);
  EXPECT_NEAR(scene.fill.Transform().AnchorMax().x, 1.0f, 1e-6);
}

TEST(SliderPointer, NotInteractableIgnoresThePointer) {
  SliderScene scene;
  scene.slider.Interactable(false);
  scene.canvas.PointerDown(0, {540, 360});
  scene.canvas.PointerMove(0, {700, 360});
  EXPECT_EQ(scene.slider.Value(), 0);
  // The press and the move must not reach the listeners either, not even as a report of an
  // unchanged value.
  EXPECT_TRUE(scene.values.empty());
}

}  // namespace
}  // namespace Engine::UI
