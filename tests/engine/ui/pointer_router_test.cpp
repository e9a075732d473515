/*
 * Replays scripted pointer steps on a Canvas and checks which handlers hear which events, and in
 * what order. A routing case gets a new Scene, its setup attaches loggers and changes nodes, then
 * Perform feeds the steps to the canvas. The loggers of one scene write to one shared list, so
 * comparing that list with the expected one catches missing, extra and reordered events alike. A
 * separate test covers a handler that destroys its own node during a press.
 */
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::EventLog;
using Testing::Place;
using Type = PointerEventType;

// Back covers the stage; Panel (stage 440..840 x 210..510) holds Button (590..690 x 335..385)
// with a Label on it (600..680 x 345..375) and Outside (590..690 x 90..190), which pokes out of
// the panel. Under and Top overlap at 890..990 x 310..410, Top drawn later.
struct Scene {
  // Has to stay the first member: the node references below are initialised in declaration order,
  // each from the canvas root or from a node above it.
  Canvas canvas;
  std::vector<std::string> log;
  // Creation order is drawing order among siblings, so Back, made first, lies beneath Under, Panel
  // and Top.
  Node& back = Add(canvas.Root().CreateChild("Back"));
  Node& under = Add(Place(canvas.Root(), "Under", {300, 0}, {100, 100}));
  Node& panel = Add(Place(canvas.Root(), "Panel", {0, 0}, {400, 300}));
  Node& button = Add(Place(panel, "Button", {0, 0}, {100, 50}));
  Node& label = Add(Place(button, "Label", {0, 0}, {80, 30}));
  // Positions count from the parent's centre with y upwards. The panel's centre is at stage y 360,
  // so 220 up gives 140, and a height of 100 spans 90..190, wholly above the panel's top edge at
  // 210.
  Node& outside = Add(Place(panel, "Outside", {0, 220}, {100, 100}));
  Node& top = Add(Place(canvas.Root(), "Top", {300, 0}, {100, 100}));

  Scene() {
    // Anchors spanning the parent plus a zero size delta make Back as large as the stage, so a
    // point that nothing else covers still hits something.
    back.Transform().AnchorMin({0, 0});
    back.Transform().AnchorMax({1, 1});
    back.Transform().SizeDelta({0, 0});
  }
  // The Image is what a ray can hit; a node without a graphic would let taps through. Returning
  // the node lets the call serve as a member initialiser.
  Node& Add(Node& node) {
    node.AddComponent<Image>();
    return node;
  }
  // Returns the logger so that a case can go on to change it, for instance disable it. The types
  // given decide which events it handles; others pass on to an ancestor.
  EventLog& Log(Node& node, std::set<Type> types) { return node.AddComponent<EventLog>(log, std::move(types)); }
};

struct Step {
  enum Kind { Down, Move, Up, Leave, Wheel } kind;
  // Unused by Leave, which has no position. Wheel uses them as the pointer's position; its scroll
  // amount is fixed in Perform.
  float x = 0, y = 0;
};

void Perform(Scene& scene, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Down: scene.canvas.PointerDown(0, {step.x, step.y}); break;
      case Step::Move: scene.canvas.PointerMove(0, {step.x, step.y}); break;
      case Step::Up: scene.canvas.PointerUp(0, {step.x, step.y}); break;
      case Step::Leave: scene.canvas.PointerLeave(0); break;
      case Step::Wheel: scene.canvas.Scroll({step.x, step.y}, {0, 1}); break;
    }
  }
}

std::vector<Step> Tap(float x, float y) { return {{Step::Down, x, y}, {Step::Up, x, y}}; }

struct RoutingCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and consist of
  // letters, digits and underscores.
  std::string name;
  std::function<void(Scene&)> setup;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

class PointerRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(PointerRoutingTest, EventsReachTheExpectedHandlers) {
  Scene scene;
  GetParam().setup(scene);
  Perform(scene, GetParam().steps);
  // Compares the whole list, so an empty expectation asserts that no logger heard anything.
  EXPECT_EQ(scene.log, GetParam().expected);
}

const std::vector<std::string> kButtonClick{"Button.Down", "Button.Up", "Button.Click"};
const std::vector<std::string> kBackClick{"Back.Down", "Back.Up", "Back.Click"};

// Listening on both nodes shows who got a tap and also who did not. Panel and Label stay without a
// handler unless a case adds one.
void LogButtonAndBack(Scene& s) {
  s.Log(s.button, Testing::kPressEvents);
  s.Log(s.back, Testing::kPressEvents);
}

// (640, 360) lies on Label, which has no handler, so the event climbs to its parent Button. (460,
// 230) is inside Panel but off Button: Panel's image stops the ray, and since Back is a sibling
// and not an ancestor, nobody hears it. (940, 360) is the centre of both Under and Top.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerRoutingTest,
    ::testing::Values(
        RoutingCase{"LabelWithoutHandlerBubblesToButton", LogButtonAndBack, Tap(640, 360), kButtonClick},
        RoutingCase{"PanelStopsTapsFromReachingTheBack", LogButtonAndBack, Tap(460, 230), {}},
        RoutingCase{"OutsideThePanelReachesTheBack", LogButtonAndBack, Tap(100, 100), kBackClick},
        RoutingCase{"LaterSiblingIsOnTop",
                    [](Scene& s) {
                      s.Log(s.under, Testing::kPressEvents);
                      s.Log(s.top, Testing::kPressEvents);
                    },
                    Tap(940, 360), {"Top.Down", "Top.Up", "Top.Click"}},
        RoutingCase{"FirstSiblingGoesUnderneath",
                    [](Scene& s) {
                      s.Log(s.under, Testing::kPressEvents);
                      s.Log(s.top, Testing::kPressEvents);
                      // Top now comes before Back and Under among the root's children, so Under is
                      // drawn later and takes the hit.
                      s.top.SetAsFirstSibling();
                    },
                    Tap(940, 360), {"Under.Down", "Under.Up", "Under.Click"}},
        RoutingCase{"GraphicThatIsNoRaycastTargetLetsThrough",
                    [](Scene& s) {
                      s.Log(s.under, Testing::kPressEvents);
                      s.Log(s.top, Testing::kPressEvents);
                      // Top still has an enabled logger, yet hears nothing: it is no longer hit,
                      // and it is not an ancestor of Under, so no event climbs to it.
                      s.top.GetComponent<Image>()->RaycastTarget(false);
                    },
                    Tap(940, 360), {"Under.Down", "Under.Up", "Under.Click"}},
        RoutingCase{"DisabledGraphicLetsThrough",
                    [](Scene& s) {
                      s.Log(s.under, Testing::kPressEvents);
                      s.top.GetComponent<Image>()->Enabled(false);
                    },
                    Tap(940, 360), {"Under.Down", "Under.Up", "Under.Click"}},
        RoutingCase{"GroupThatDoesNotBlockLetsThrough",
                    [](Scene& s) {
                      LogButtonAndBack(s);
                      // The group covers the panel's whole subtree, so Button and Label stop
                      // catching the ray too and it goes on to Back.
                      s.panel.AddComponent<CanvasGroup>().BlocksRaycasts(false);
                    },
                    Tap(640, 360), kBackClick},
        RoutingCase{"ChildGroupIgnoringParentsCanBeHitAgain",
                    [](Scene& s) {
                      LogButtonAndBack(s);
                      s.panel.AddComponent<CanvasGroup>().BlocksRaycasts(false);
                      // Cuts Button and the Label below it off from the panel's group, so that
                      // Label is hit and the event climbs to Button as usual.
                      s.button.AddComponent<CanvasGroup>().IgnoreParentGroups(true);
                    },
                    Tap(640, 360), kButtonClick},
        RoutingCase{"NonInteractableGroupStopsTheRayButTakesNothing",
                    [](Scene& s) {
                      LogButtonAndBack(s);
                      // Unlike BlocksRaycasts(false), this leaves the ray stopped at the subtree:
                      // Button may not react, and Back behind it must not get the tap either.
                      s.panel.AddComponent<CanvasGroup>().Interactable(false);
                    },
                    Tap(640, 360), {}},
        RoutingCase{"InactiveNodeIsNotHit",
                    [](Scene& s) {
                      LogButtonAndBack(s);
                      s.Log(s.panel, Testing::kPressEvents);
                      // Label goes with its inactive parent, so the ray lands on Panel's own
                      // image.
                      s.button.SetActive(false);
                    },
                    Tap(640, 360), {"Panel.Down", "Panel.Up", "Panel.Click"}},
        RoutingCase{"DisabledHandlerIsPassedOver",
                    [](Scene& s) {
                      // Just the handler is disabled. Button's subtree is still hit, and the
                      // search for a handler climbs past Button to Panel.
                      s.Log(s.button, Testing::kPressEvents).Enabled(false);
                      s.Log(s.panel, Testing::kPressEvents);
                    },
                    Tap(640, 360), {"Panel.Down", "Panel.Up", "Panel.Click"}},
        RoutingCase{"ChildOutsideItsParentIsHitWithoutAMask",
                    [](Scene& s) { s.Log(s.outside, Testing::kPressEvents); }, Tap(640, 140),
                    {"Outside.Down", "Outside.Up", "Outside.Click"}},
        RoutingCase{"MaskKeepsTapsOffWhatItClips",
                    [](Scene& s) {
                      s.Log(s.outside, Testing::kPressEvents);
                      s.Log(s.back, Testing::kPressEvents);
                      // (640, 140) is inside Outside but above the panel's top edge at 210, so the
                      // mask removes it from the hit test and Back is found next.
                      s.panel.AddComponent<RectMask>();
                    },
                    Tap(640, 140), kBackClick},
        RoutingCase{"ReleasedElsewhereIsNoClick", LogButtonAndBack, {{Step::Down, 640, 360}, {Step::Up, 100, 100}},
                    {"Button.Down", "Button.Up"}},
        RoutingCase{"SmallMoveStillClicks", LogButtonAndBack,
                    {{Step::Down, 640, 360}, {Step::Move, 645, 362}, {Step::Up, 645, 362}}, kButtonClick},
        RoutingCase{"DragTakesOverFromThePress",
                    [](Scene& s) {
                      s.Log(s.button, Testing::kPressEvents);
                      // The press belongs to Button, the drag to its ancestor Panel. Moving 12
                      // units, from 640 to 652, starts the drag: Button gets its Up at once, then
                      // Panel gets BeginDrag and the first Drag. The move to 670 gives the second
                      // Drag, and the release gives EndDrag without a Click. The case before this
                      // one moves about 5 units and still clicks.
                      s.Log(s.panel, {Type::BeginDrag, Type::Drag, Type::EndDrag});
                    },
                    {{Step::Down, 640, 360}, {Step::Move, 652, 360}, {Step::Move, 670, 360}, {Step::Up, 670, 360}},
                    {"Button.Down", "Button.Up", "Panel.BeginDrag", "Panel.Drag", "Panel.Drag", "Panel.EndDrag"}},
        RoutingCase{"HoverEntersOuterFirstAndExitsWhatIsLeft",
                    [](Scene& s) {
                      s.Log(s.button, {Type::Enter, Type::Exit});
                      // Going from Button to a bare part of Panel exits Button alone, because the
                      // pointer is still within Panel. Panel's Exit follows once the pointer is at
                      // (100, 100).
                      s.Log(s.panel, {Type::Enter, Type::Exit});
                    },
                    {{Step::Move, 640, 360}, {Step::Move, 460, 230}, {Step::Move, 100, 100}},
                    {"Panel.Enter", "Button.Enter", "Button.Exit", "Panel.Exit"}},
        RoutingCase{"LeavingWhilePressedEndsThePressWithoutAClick",
                    [](Scene& s) { s.Log(s.button, {Type::Down, Type::Up, Type::Click, Type::Exit}); },
                    {{Step::Down, 640, 360}, {Step::Leave}}, {"Button.Down", "Button.Up", "Button.Exit"}},
        RoutingCase{"WheelGoesToTheNearestScrollHandler",
                    [](Scene& s) {
                      s.Log(s.button, Testing::kPressEvents);
                      // Button's logger does not handle Scroll, so the wheel event climbs past it
                      // to Panel.
                      s.Log(s.panel, {Type::Scroll});
                    },
                    {{Step::Wheel, 640, 360}}, {"Panel.Scroll"}}),
    [](const auto& info) { return info.param.name; });

TEST(PointerRouting, HandlerThatDestroysItsOwnNodeIsSafeAndHearsNothingMore) {
  Canvas canvas;
  Node& panel = Place(canvas.Root(), "Panel", {0, 0}, {200, 200});
  panel.AddComponent<Image>();
  std::vector<std::string> log;
  struct Closer final : Component {
    explicit Closer(Node& node) : Component(node) {}
    bool HandlesPointer(Type type) const override { return type == Type::Down; }
    // Destroys the node while the router is still delivering the press to it.
    void OnPointer(Type, const PointerEventData&) override { GetNode().Destroy(); }
  };
  panel.AddComponent<Closer>();
  // Listens on the same node for the press events. The empty log at the end shows that neither the
  // rest of this press nor the later release reaches it.
  panel.AddComponent<EventLog>(log, Testing::kPressEvents);
  canvas.PointerDown(0, {640, 360});
  canvas.PointerUp(0, {640, 360});
  EXPECT_TRUE(log.empty());
  // The node has left the tree by the time the calls return, and a ray at its old place finds
  // nothing.
  EXPECT_EQ(canvas.Root().ChildCount(), 0);
  EXPECT_EQ(canvas.Raycast({640, 360}), nullptr);
}

}  // namespace
}  // namespace Engine::UI
