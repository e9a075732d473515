/*
 * Feeds JSON layout texts to a LayoutReader and checks the node tree, the errors and the config
 * values that come out. Built does the shared work: it makes a canvas with a stage-sized root,
 * parses the text and builds the nodes under that root, after which a test looks things up by
 * path. One complete file covers the good case, and a table of faulty ones shows that a mistake
 * costs the smallest part possible while the rest loads. The last tests cover templates, which are
 * instantiated on request after the build, and the typed getters of ScreenConfig with their
 * defaults.
 */
#include "engine/ui/layout_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "fake_textures.h"

namespace Engine::UI {
namespace {

// Passed to the reader as the file's name. No file is opened; the name matters because each
// expected error must start with it and config warnings must contain it.
constexpr const char* kFile = "layouts/Test.json";

// Parsing and building happen in the constructor, so a Log::Capture meant to see their messages
// has to be created before the Built.
struct Built {
  Canvas canvas;
  Testing::FakeTextures textures;
  // Takes textures in its initialiser, so it has to stay declared below that member.
  LayoutReader reader{kFile, textures};
  Node& root = canvas.Root().CreateChild("Test");

  explicit Built(std::string_view text) {
    root.Transform().AnchorMin({0, 0});  // stage-sized, as the screen manager makes it
    root.Transform().AnchorMax({1, 1});
    root.Transform().SizeDelta({0, 0});
    // A text that Parse refuses is not built and leaves the root without children, which the cases
    // for broken JSON and for a top-level array check.
    if (reader.Parse(text)) reader.Build(root);
  }
  // Gives null both for a missing node and for a node without such a component, so callers that
  // must tell them apart use root.Find. The empty path means the root itself.
  template <class T>
  T* Get(std::string_view path) {
    Node* node = root.Find(path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
  }
};

// References between nodes are written in four ways here, each checked below: "" is the node
// itself, "Fill" a child, ".." the parent, and "/Volume/Handle" starts at the screen's root
// instead of the node. Some point to children listed later in the text than the component that
// names them, so links cannot be settled while the components are first read.
constexpr const char* kComplete = R"({
  "config": {"idleSeconds": 30, "voices": ["a", "b"], "dialog": {"path": "Dialog", "modal": true}},
  "components": [{"type": "CanvasGroup", "alpha": 0.5}],
  "children": [
    {"name": "Back", "anchor": "stretch",
     "components": [{"type": "RawImage", "texture": "background", "color": "#808080", "uvRect": [0, 0, 0.5, 1]}]},
    {"name": "Panel", "anchor": [0.5, 0.5], "pivot": [0, 1], "position": [10, 20], "size": [300, 200],
     "scale": [2, 2], "rotation": 15, "active": false,
     "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1], "imageType": "sliced",
                     "sprite": {"texture": "panel", "rect": [0, 0, 32, 32], "border": [4, 4, 4, 4]}}],
     "children": [
       {"name": "Label", "anchor": "stretch", "offsetMin": [8, 8], "offsetMax": [-8, -8],
        "components": [{"type": "Text", "text": "<color=#FF0000>Hi</color>", "fontSize": 30,
                        "alignment": "MiddleCenter", "outline": true, "maxVisibleCharacters": 1}]}]},
    {"name": "Ok", "components": [
       {"type": "Image"},
       {"type": "Button", "targetGraphic": "", "transition": "colorTint",
        "colors": {"pressed": "#FF0000"}, "interactable": false}]},
    {"name": "Options", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}], "children": [
       {"name": "A", "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true, "mark": "Mark", "group": ".."}],
        "children": [{"name": "Mark", "components": [{"type": "Image"}]}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "min": 0, "max": 10, "value": 4, "wholeNumbers": true,
                                        "fill": "Fill", "handle": "/Volume/Handle"}],
     "children": [{"name": "Fill"}, {"name": "Handle"}]},
    {"name": "List", "size": [200, 100],
     "components": [{"type": "ScrollView", "content": "Content", "horizontal": false, "movement": "clamped",
                     "normalizedPosition": [0, 0]}],
     "children": [{"name": "Content", "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [200, 500]}]},
    {"name": "Tap", "components": [{"type": "EventTrigger"}, {"type": "RectMask"}]},
    {"name": "Mover", "components": [{"type": "Animator",
       "parameters": [{"name": "Go", "type": "trigger"}],
       "clips": {"Slide": {"curves": [{"property": "position.x", "keys": [[0, 0], [1, 100]]}],
                           "events": [{"time": 1, "function": "Arrived"}]}},
       "states": [{"name": "Idle"}, {"name": "Slide", "clip": "Slide"}],
       "transitions": [{"from": "Idle", "to": "Slide", "conditions": ["Go"]}]}]}
  ]
})";

// Expects neither errors nor log lines, so a property the reader does not know would fail this
// test even though it loads.
TEST(LayoutReaderBuild, MakesTheTreeComponentsAndLinksOfACompleteFile) {
  Log::Capture log;
  Built built(kComplete);
  EXPECT_TRUE(built.reader.Errors().empty()) << built.reader.Errors().front();
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_FLOAT_EQ(built.Get<CanvasGroup>("")->Alpha(), 0.5f);

  RawImage* back = built.Get<RawImage>("Back");
  ASSERT_NE(back, nullptr);
  // Handle 3 is what FakeTextures gives for "background"; the fallback would be 99.
  EXPECT_EQ(back->Texture().id.index, 3u);
  EXPECT_EQ(back->UVRect(), (Render::RectF{0, 0, 0.5f, 1}));
  // Stretched over a root that is itself stretched over the stage, hence 1280 x 720. A root
  // without the anchors set in Built would give another size.
  EXPECT_EQ(built.root.Find("Back")->Transform().Size(), (Vector2{1280, 720}));

  // The panel is inactive, yet Find still returns it and its properties and children are loaded
  // like those of any other node.
  Node& panel = *built.root.Find("Panel");
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(panel.Transform().AnchoredPosition(), (Vector2{10, 20}));
  EXPECT_EQ(panel.Transform().Pivot(), (Vector2{0, 1}));
  EXPECT_EQ(panel.Transform().LocalScale(), (Vector3{2, 2, 0}));
  EXPECT_EQ(panel.Transform().LocalEulerAngles(), (Vector3{0, 0, 15}));
  Image* image = panel.GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ImageType(), Image::Type::Sliced);
  EXPECT_EQ(image->Sprite()->border, (SpriteBorder{4, 4, 4, 4}));
  // The offsets take 8 units off each side: 300 - 16 = 284 and 200 - 16 = 184. The panel's scale
  // of 2 does not enter into Size.
  EXPECT_EQ(built.root.Find("Panel/Label")->Transform().Size(), (Vector2{284, 184}));
  Text* text = built.Get<Text>("Panel/Label");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->MaxVisibleCharacters(), 1);
  EXPECT_TRUE(text->Outline());

  Button* ok = built.Get<Button>("Ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->TargetGraphic(), built.Get<Image>("Ok"));
  // Six hex digits carry no alpha, which then becomes 1.
  EXPECT_EQ(ok->Colors().pressed, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(ok->Interactable());

  Toggle* toggle = built.Get<Toggle>("Options/A");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(toggle->Group(), built.Get<ToggleGroup>("Options"));
  EXPECT_EQ(toggle->Mark(), built.Get<Image>("Options/A/Mark"));

  Slider* slider = built.Get<Slider>("Volume");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->Value(), 4);
  EXPECT_EQ(slider->FillRect(), built.root.Find("Volume/Fill"));
  EXPECT_EQ(slider->HandleRect(), built.root.Find("Volume/Handle"));
  // The slider shows its value through the fill's anchor: 4 on a range of 0 to 10 is 0.4.
  EXPECT_NEAR(built.root.Find("Volume/Fill")->Transform().AnchorMax().x, 0.4f, 1e-6);

  ScrollView* list = built.Get<ScrollView>("List");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Content(), built.root.Find("List/Content"));
  // The layout lists no RectMask for this node; it comes along with the ScrollView.
  EXPECT_NE(built.Get<RectMask>("List"), nullptr);
  EXPECT_EQ(list->Movement(), ScrollView::MovementType::Clamped);
  // The content is 500 high in a view of 100, which leaves 400 to scroll. A normalized position of
  // 0 is the far end, so the content has moved up by all 400.
  EXPECT_NEAR(built.root.Find("List/Content")->Transform().AnchoredPosition().y, 400, 1e-3);  // scrolled to the end

  EXPECT_NE(built.Get<EventTrigger>("Tap"), nullptr);
  EXPECT_NE(built.Get<RectMask>("Tap"), nullptr);
  Animator* animator = built.Get<Animator>("Mover");
  ASSERT_NE(animator, nullptr);
  bool arrived = false;
  animator->OnEvent("Arrived", [&arrived] { arrived = true; });
  // One step in Idle before the trigger is set, so that the move to Slide happens as a transition
  // during the updates that follow.
  built.canvas.Update(0.1);
  animator->SetTrigger("Go");
  // Twelve steps of 0.1 make 1.2 seconds, enough to pass the end of the one-second clip, where
  // both the event and the last key lie. The position then stays at that key's 100.
  for (int i = 0; i < 12; ++i) built.canvas.Update(0.1);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(built.root.Find("Mover")->Transform().AnchoredPosition().x, 100);

  const ScreenConfig config = built.reader.Config();
  EXPECT_EQ(config.GetInt("idleSeconds", 0), 30);
  EXPECT_EQ(config.GetStrings("voices"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(config.GetString("dialog.path"), "Dialog");
  EXPECT_TRUE(config.GetBool("dialog.modal", false));
}

struct BadCase {
  std::string name;
  std::string text;
  // The parts of one case need not stand in the same error, as each is searched for on its own.
  std::vector<std::string> inError;  // each must appear in one logged error; empty: no error at all
  // Runs after the error checks, in cases without errors too, and looks at what was built in spite
  // of the mistake.
  std::function<void(Built&)> check;
};

class LayoutBadInputTest : public ::testing::TestWithParam<BadCase> {};

// The capture comes first because Built logs while it is constructed. Each expected part must turn
// up twice, in the reader's own list of errors and in the log.
TEST_P(LayoutBadInputTest, LogsWhereAndLoadsTheRest) {
  Log::Capture log;
  Built built(GetParam().text);
  const auto& errors = built.reader.Errors();
  // The message after << is evaluated just when the check fails, and then the list has a front
  // element.
  if (GetParam().inError.empty()) EXPECT_TRUE(errors.empty()) << errors.front();
  for (const std::string& part : GetParam().inError) {
    const bool named = std::any_of(errors.begin(), errors.end(), [&part](const std::string& e) {
      return e.find(part) != std::string::npos && e.starts_with(kFile);
    });
    EXPECT_TRUE(named) << "no error with \"" << part << "\"";
    EXPECT_TRUE(log.Contains(part));
  }
  GetParam().check(built);
}

// Wraps one node in depth further ones and puts the chain under the root, so Nested(70) holds 71
// nodes, one below the other.
std::string Nested(int depth) {
  std::string text = R"({"name": "N"})";
  for (int i = 0; i < depth; ++i) text = R"({"name": "N", "children": [)" + text + "]}";
  return R"({"children": [)" + text + "]}";
}

// The cases differ in how much a mistake costs. Text that is no JSON object gives nothing at all,
// a bad value in a component drops that component, and a bad value on a node drops that one
// property. An unknown property, a reference to nowhere or a missing texture is no error, so
// inError is empty there. The position 1e300 is valid JSON but far above the largest float, about
// 3.4e38, and is refused like a value of the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutBadInputTest,
    ::testing::Values(
        BadCase{"UnparsableJson", R"({"children": [ {"name": "A", ]})", {"not valid JSON"},
                [](Built& b) { EXPECT_EQ(b.root.ChildCount(), 0); }},
        BadCase{"NotAnObject", "[1, 2]", {"not a JSON object"}, [](Built& b) { EXPECT_EQ(b.root.ChildCount(), 0); }},
        BadCase{"UnknownComponent",
                R"({"children": [{"name": "Panel", "components": [{"type": "Buton"}, {"type": "Image"}]}, {"name": "Next"}]})",
                {"node 'Test/Panel'", "unknown component \"Buton\""},
                [](Built& b) {
                  EXPECT_EQ(b.root.Find("Panel")->ComponentCount(), 1);
                  EXPECT_NE(b.Get<Image>("Panel"), nullptr);
                  EXPECT_NE(b.root.Find("Next"), nullptr);
                }},
        BadCase{"WrongKindLeavesTheComponentOut",
                R"({"children": [{"name": "P", "components": [{"type": "Image", "color": "blue"},
                                                               {"type": "CanvasGroup", "alpha": 0.3}]}]})",
                {"node 'Test/P'", "Image left out", "\"color\" is not"},
                [](Built& b) {
                  // "blue" is not an accepted colour, and the whole Image goes rather than
                  // appearing in a default colour. The CanvasGroup after it in the same list is
                  // kept.
                  EXPECT_EQ(b.Get<Image>("P"), nullptr);
                  EXPECT_FLOAT_EQ(b.Get<CanvasGroup>("P")->Alpha(), 0.3f);
                }},
        BadCase{"WrongKindOnANodeKeepsTheDefault",
                R"({"children": [{"name": "P", "size": "big", "position": [5, 6], "children": [{"name": "Kid"}]}]})",
                {"node 'Test/P'", "\"size\" is not [x, y]"},
                [](Built& b) {
                  // A node, unlike a component, survives a bad property: size falls back to 100 x
                  // 100 while position and the child are still read.
                  EXPECT_EQ(b.root.Find("P")->Transform().SizeDelta(), (Vector2{100, 100}));
                  EXPECT_EQ(b.root.Find("P")->Transform().AnchoredPosition(), (Vector2{5, 6}));
                  EXPECT_NE(b.root.Find("P/Kid"), nullptr);
                }},
        BadCase{"NumberBeyondFloatsIsNoNumber", R"({"children": [{"name": "P", "position": [1e300, 0]}]})",
                {"\"position\" is not"},
                [](Built& b) { EXPECT_EQ(b.root.Find("P")->Transform().AnchoredPosition(), (Vector2{})); }},
        BadCase{"ChildThatIsNoObject", R"({"children": [5, {"name": "Second"}]})", {"child 0 is not an object"},
                [](Built& b) {
                  // The 5 takes no place among the children, though the error still counts it as
                  // child 0 of the list.
                  EXPECT_EQ(b.root.ChildCount(), 1);
                  EXPECT_NE(b.root.Find("Second"), nullptr);
                }},
        BadCase{"ComponentWithoutType", R"({"children": [{"name": "P", "components": [{"color": "#FFFFFF"}, 3]}]})",
                {"without a \"type\""}, [](Built& b) { EXPECT_EQ(b.root.Find("P")->ComponentCount(), 0); }},
        BadCase{"ChoiceOutsideItsList",
                R"({"children": [{"name": "T", "components": [{"type": "Text", "alignment": "Middle"}]}]})",
                {"\"alignment\" is not one of UpperLeft"}, [](Built& b) { EXPECT_EQ(b.Get<Text>("T"), nullptr); }},
        BadCase{"AnimatorWithAMissingClip",
                R"({"children": [{"name": "A", "components": [{"type": "Animator", "states": [{"name": "S", "clip": "Nope"}]},
                                                               {"type": "Image"}]}]})",
                {"Animator left out", "states[0]", "\"Nope\""},
                [](Built& b) {
                  // An animator with a fault in one of its states is dropped whole instead of
                  // running without that state.
                  EXPECT_EQ(b.Get<Animator>("A"), nullptr);
                  EXPECT_NE(b.Get<Image>("A"), nullptr);
                }},
        BadCase{"AnimatorConditionOnAnUnknownParameter",
                R"({"children": [{"name": "A", "components": [{"type": "Animator", "states": [{"name": "S"}],
                   "transitions": [{"from": "any", "to": "S", "conditions": ["Go"]}]}]}]})",
                {"transitions[0].conditions[0]", "\"Go\" is not declared"},
                [](Built& b) { EXPECT_EQ(b.Get<Animator>("A"), nullptr); }},
        BadCase{"AnimatorKeyOfTheWrongShape",
                R"({"children": [{"name": "A", "components": [{"type": "Animator",
                   "clips": {"C": {"curves": [{"property": "alpha", "keys": [[0, 1], [2]]}]}}}]}]})",
                {"clips.C.curves[0].keys"}, [](Built& b) { EXPECT_EQ(b.Get<Animator>("A"), nullptr); }},
        BadCase{"NestedTooDeep", Nested(70), {"deeper than 64"},
                [](Built& b) {
                  int depth = 0;
                  // Follows the first child down until GetChild gives null. Of the 71 nodes in the
                  // text, those beyond level 64 are cut off and the ones above them stay.
                  for (Node* node = b.root.GetChild(0); node != nullptr; node = node->GetChild(0)) ++depth;
                  EXPECT_EQ(depth, 64);  // levels below the screen's root
                }},
        BadCase{"UnknownPropertyIsOnlyAWarning",
                R"({"children": [{"name": "P", "colour": 1, "components": [{"type": "Image", "colour": "#FF0000"}]}]})",
                {},
                [](Built& b) { EXPECT_NE(b.Get<Image>("P"), nullptr); }},
        BadCase{"MissingReferenceStaysEmpty",
                R"({"children": [{"name": "B", "components": [{"type": "Button", "targetGraphic": "Nowhere"}]}]})", {},
                [](Built& b) {
                  // Inside this lambda a failed ASSERT returns from the lambda alone, which is
                  // enough to keep the next line from using a null button.
                  ASSERT_NE(b.Get<Button>("B"), nullptr);
                  EXPECT_EQ(b.Get<Button>("B")->TargetGraphic(), nullptr);
                }},
        BadCase{"MissingTextureShowsTheFallback",
                R"({"children": [{"name": "I", "components": [{"type": "RawImage", "texture": "nothing"}]}]})", {},
                [](Built& b) {
                  EXPECT_EQ(b.Get<RawImage>("I")->Texture().id.index, Testing::FakeTextures::kFallback);
                }}),
    [](const auto& info) { return info.param.name; });

// Templates add nothing to the tree by themselves: List stays empty until Instantiate puts a copy
// under it.
TEST(LayoutReaderTemplates, InstancesAreNewNodesWithTheirOwnLinks) {
  Built built(R"({"templates": {"Item": {"size": [300, 40], "children": [
                    {"name": "Back", "components": [{"type": "Image"}]},
                    {"name": "Press", "components": [{"type": "Button", "targetGraphic": "../Back"}]}]}},
                  "children": [{"name": "List"}]})");
  Node& list = *built.root.Find("List");
  Node* first = built.reader.Instantiate("Item", list, built.root);
  Node* second = built.reader.Instantiate("Item", list, built.root);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list.ChildCount(), 2);
  EXPECT_EQ(first->Name(), "Item");
  EXPECT_EQ(first->Transform().SizeDelta(), (Vector2{300, 40}));
  // Comparing within the second instance shows that "../Back" is resolved anew for each copy. A
  // link shared with the first instance would point to the other Back.
  EXPECT_EQ(second->Find("Press")->GetComponent<Button>()->TargetGraphic(), second->Find("Back")->GetComponent<Image>());
  Log::Capture log;
  // An unknown name gives null and a log line, so callers have to check the result.
  EXPECT_EQ(built.reader.Instantiate("Missing", list, built.root), nullptr);
  EXPECT_TRUE(log.Contains("no template \"Missing\""));
}

TEST(ScreenConfigValues, WrongKindsFallBackToTheDefaultWithAWarning) {
  // Catches what is logged while the text is read. The second capture below then covers the
  // getters alone, which keeps the line count at the end free of the warning about "mixed".
  Log::Capture readLog;
  Built built(R"({"config": {"count": 3, "half": 2.5, "huge": 1e12, "vast": -1e39, "name": "x", "flag": true,
                             "mixed": [1, "a"], "empty": [], "nested": {"deeper": {"value": 7}}}})");
  const ScreenConfig config = built.reader.Config();
  EXPECT_TRUE(readLog.Contains("\"mixed\""));
  Log::Capture log;
  EXPECT_EQ(config.GetInt("count", -1), 3);
  EXPECT_FLOAT_EQ(config.GetFloat("half", 0), 2.5f);
  // 2.5 is not cut down to 2: a number with a fraction is no int, and the default comes back.
  EXPECT_EQ(config.GetInt("half", -1), -1);
  // 1e12 is whole but above 2147483647, the largest 32-bit int.
  EXPECT_EQ(config.GetInt("huge", -1), -1);
  // -1e39 lies below the lowest float, about -3.4e38, so the default is returned and not minus
  // infinity.
  EXPECT_EQ(config.GetFloat("vast", 0.25f), 0.25f);
  // A number is not turned into text either; "3" would be the wrong answer here.
  EXPECT_EQ(config.GetString("count", "fallback"), "fallback");
  EXPECT_TRUE(config.GetBool("flag", false));
  // A list of different kinds is dropped on reading, so the key is gone altogether.
  EXPECT_FALSE(config.Has("mixed"));
  // An empty list has no kind of its own and can be read as strings or as numbers without a
  // warning.
  EXPECT_TRUE(config.GetStrings("empty").empty());
  EXPECT_TRUE(config.GetNumbers("empty").empty());
  EXPECT_EQ(config.GetInt("nested.deeper.value", 0), 7);
  // An absent key gives the default silently, which is why it is not among the four lines counted
  // below.
  EXPECT_EQ(config.GetFloat("missing", 4.5f), 4.5f);
  EXPECT_EQ(log.Lines().size(), 4u);  // half and huge as ints, vast as a float, count as a string
  EXPECT_TRUE(log.Contains(kFile));
}

TEST(ScreenConfigValues, NestingDeeperThanThirtyTwoKeysIsLeftOutWithAWarning) {
  // Builds the text from the inside out: nested(2) gives {"k": {"k": 7}}.
  const auto nested = [](int levels) {
    std::string text = "7";
    for (int i = 0; i < levels; ++i) text = "{\"k\": " + text + "}";
    return text;
  };
  // The outer key counts as the first level, so "deepest" with 31 times ".k" is exactly the 32
  // keys still allowed. The text for "deeper" has 32 times k below its outer key, 33 in all, and
  // is one too many.
  std::string key32 = "deepest";
  for (int i = 0; i < 31; ++i) key32 += ".k";
  Log::Capture log;
  Built built("{\"config\": {\"deepest\": " + nested(31) + ", \"deeper\": " + nested(32) +
              ", \"far\": " + nested(20000) + ", \"flat\": 1}}");
  const ScreenConfig config = built.reader.Config();
  EXPECT_EQ(config.GetInt(key32, 0), 7);
  // This key stands after the one nested 20000 levels deep, so reading must get past that value
  // and carry on.
  EXPECT_EQ(config.GetInt("flat", 0), 1);
  EXPECT_EQ(log.Lines().size(), 2u);  // deeper and far, once each
  // The quotation mark is left open on purpose: the warning names the dotted path from its start,
  // and the test does not fix where that path ends.
  EXPECT_TRUE(log.Contains("\"deeper.k.k"));
  EXPECT_TRUE(log.Contains("nested deeper than 32 levels"));
}

TEST(ScreenConfigValues, ColoursAreTheComponentsHexFormsAndAnythingElseKeepsTheDefault) {
  Built built(R"({"config": {"opaque": "#F2F0EC", "clear": "#10203080", "named": "white", "short": "#FFF",
                             "number": 3}})");
  const ScreenConfig config = built.reader.Config();
  const Color fallback{0.5f, 0.5f, 0.5f, 1};
  Log::Capture log;
  const Color opaque = config.GetColor("opaque", fallback);
  EXPECT_NEAR(opaque.r, 0xF2 / 255.0f, 1e-6);
  EXPECT_NEAR(opaque.b, 0xEC / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(opaque.a, 1.0f);
  // Eight digits end in the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(config.GetColor("clear", fallback).a, 0x80 / 255.0f, 1e-6);
  for (const char* key : {"named", "short", "number", "missing"}) {
    const Color got = config.GetColor(key, fallback);
    // The four channels are compared exactly, since the default must come back untouched rather
    // than as a partly read colour.
    EXPECT_EQ(std::tie(got.r, got.g, got.b, got.a), std::tie(fallback.r, fallback.g, fallback.b, fallback.a)) << key;
  }
  EXPECT_EQ(log.Lines().size(), 3u);  // the missing key is no mistake
}

}  // namespace
}  // namespace Engine::UI
