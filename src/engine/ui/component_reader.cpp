/*
 * Adds components to a node from their JSON entries. Read picks a reader by the "type" string;
 * that reader checks the entry, adds the component and passes on the properties that are present,
 * so most absent ones leave the component's own defaults. An entry is judged before AddComponent,
 * so a refused one leaves nothing on the node. Paths to other nodes are resolved in callbacks
 * given to context_.Link, which hold the node and the new component by reference and therefore
 * need both alive when they run.
 */
#include "engine/ui/component_reader.h"

#include <algorithm>
#include <memory>

#include "engine/ui/animator.h"
#include "engine/ui/animator_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace Engine::UI {

namespace {

using K = ValueKind;

// The order carries meaning: ReadText casts a name's position in this list to TextAnchor, so
// "MiddleCenter" becomes value 4. Moving or inserting an entry has to go together with the enum.
const std::vector<std::string_view> kAlignments{"UpperLeft",  "UpperCenter", "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter", "LowerRight"};

// Takes the base list by value, so the shared static lists passed in are left as they are.
std::vector<FieldRule> With(std::vector<FieldRule> base, std::initializer_list<FieldRule> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

const std::vector<FieldRule>& GraphicFields() {
  static const std::vector<FieldRule> fields{{"color", K::Color}, {"raycastTarget", K::Bool}};
  return fields;
}

// Says only that "colors" and "sprites" are objects; their members are checked by CheckSelectable.
const std::vector<FieldRule>& SelectableFields() {
  static const std::vector<FieldRule> fields{{"interactable", K::Bool},
                                             {"transition", K::Choice, {"colorTint", "spriteSwap", "none"}},
                                             {"targetGraphic", K::Path},
                                             {"colors", K::Object},
                                             {"sprites", K::Object}};
  return fields;
}

// Problems inside a nested object, named with its key in front.
void CheckNested(const Json& entry, const char* key, const std::vector<FieldRule>& fields, FieldProblems& problems) {
  const auto member = entry.find(key);
  // A missing object is fine, and one of the wrong kind is left to the outer check, which covers
  // the key itself.
  if (member == entry.end() || !member->is_object()) return;
  FieldProblems nested = LayoutValues::Check(*member, fields);
  // Nested problems join the outer lists with the key in front, such as "colors." before a message
  // about "pressed". A single Accept call then decides on the whole entry.
  for (std::string& wrong : nested.wrong) problems.wrong.push_back(std::string(key) + "." + wrong);
  for (std::string& unknown : nested.unknown) problems.unknown.push_back(std::string(key) + "." + unknown);
}

// The common properties of the controls, with a control's own.
FieldProblems CheckSelectable(const Json& entry, std::initializer_list<FieldRule> own) {
  // Used in place of the plain Check for Button, Toggle and Slider, because their nested objects
  // need a look as well.
  FieldProblems problems = LayoutValues::Check(entry, With(SelectableFields(), own));
  CheckNested(entry, "colors", {{"normal", K::Color}, {"highlighted", K::Color}, {"pressed", K::Color}, {"disabled", K::Color}},
              problems);
  CheckNested(entry, "sprites", {{"highlighted", K::Sprite}, {"pressed", K::Sprite}, {"disabled", K::Sprite}}, problems);
  return problems;
}

// Converts without testing the kind, so it may only be used once the entry has been accepted. A
// missing key means that apply is not called at all.
template <class T, class Apply>
void IfPresent(const Json& entry, const char* key, Apply apply) {
  if (const auto member = entry.find(key); member != entry.end()) apply(member->get<T>());
}

// Hands over the JSON value itself, for colours, rectangles, sprites and nested objects that need
// a conversion of their own.
void IfPresentJson(const Json& entry, const char* key, const std::function<void(const Json&)>& apply) {
  if (const auto member = entry.find(key); member != entry.end()) apply(*member);
}

void ApplyGraphic(const Json& entry, Graphic& graphic) {
  IfPresentJson(entry, "color", [&graphic](const Json& v) { graphic.Color(LayoutValues::AsColor(v)); });
  IfPresent<bool>(entry, "raycastTarget", [&graphic](bool v) { graphic.RaycastTarget(v); });
}

}  // namespace

void ComponentReader::Read(const Json& entry, Node& node) {
  // The order of the tests matters: a key can be looked for only in an object, and entry["type"]
  // may be read only once it is known to exist.
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    context_.Error(node, "a component without a \"type\" string; left out");
    return;
  }
  using Reader = void (ComponentReader::*)(const Json&, Node&);
  // A new component type with properties needs a line here as well as its reader. Names are
  // compared exactly, including upper and lower case.
  static const std::vector<std::pair<std::string_view, Reader>> kReaders{
      {"Image", &ComponentReader::ReadImage},         {"RawImage", &ComponentReader::ReadRawImage},
      {"Text", &ComponentReader::ReadText},           {"CanvasGroup", &ComponentReader::ReadCanvasGroup},
      {"Button", &ComponentReader::ReadButton},       {"Toggle", &ComponentReader::ReadToggle},
      {"ToggleGroup", &ComponentReader::ReadToggleGroup}, {"Slider", &ComponentReader::ReadSlider},
      {"ScrollView", &ComponentReader::ReadScrollView}, {"Animator", &ComponentReader::ReadAnimator}};
  const std::string type = entry["type"].get<std::string>();
  // These two have no properties, so they need no reader of their own; the empty field list leaves
  // no key declared for them.
  if (type == "RectMask" || type == "EventTrigger") {
    if (!Check(entry, node, type, {})) return;
    if (type == "RectMask") {
      node.AddComponent<RectMask>();
    } else {
      node.AddComponent<EventTrigger>();
    }
    return;
  }
  for (const auto& [name, reader] : kReaders) {
    if (name == type) {
      (this->*reader)(entry, node);
      return;
    }
  }
  context_.Error(node, "unknown component \"" + type + "\"; left out");
}

// False tells the reader to return before it adds the component.
bool ComponentReader::Check(const Json& entry, Node& node, std::string_view type, const std::vector<FieldRule>& fields) {
  return context_.Accept(node, type, LayoutValues::Check(entry, fields));
}

void ComponentReader::ReadImage(const Json& entry, Node& node) {
  const auto fields = With(GraphicFields(), {{"sprite", K::Sprite},
                                             {"imageType", K::Choice, {"simple", "sliced"}},
                                             {"preserveAspect", K::Bool},
                                             {"fillCenter", K::Bool}});
  if (!Check(entry, node, "Image", fields)) return;
  Image& image = node.AddComponent<Image>();
  ApplyGraphic(entry, image);
  IfPresentJson(entry, "sprite", [&](const Json& v) { image.Sprite(context_.ReadSprite(v, node)); });
  IfPresent<std::string>(entry, "imageType", [&image](const std::string& v) {
    // The check has limited the value to two words, so anything but "sliced" is "simple".
    image.ImageType(v == "sliced" ? Image::Type::Sliced : Image::Type::Simple);
  });
  IfPresent<bool>(entry, "preserveAspect", [&image](bool v) { image.PreserveAspect(v); });
  IfPresent<bool>(entry, "fillCenter", [&image](bool v) { image.FillCenter(v); });
}

void ComponentReader::ReadRawImage(const Json& entry, Node& node) {
  const auto fields = With(GraphicFields(), {{"texture", K::String}, {"uvRect", K::Rect}, {"nativeSize", K::Bool}});
  if (!Check(entry, node, "RawImage", fields)) return;
  RawImage& image = node.AddComponent<RawImage>();
  ApplyGraphic(entry, image);
  IfPresent<std::string>(entry, "texture", [&](const std::string& v) { image.Texture(context_.Texture(v, node)); });
  IfPresentJson(entry, "uvRect", [&image](const Json& v) { image.UVRect(LayoutValues::AsRect(v)); });
  // A one-time action and not a stored setting: true calls SetNativeSize after the texture and
  // uvRect have been applied, and false does nothing.
  IfPresent<bool>(entry, "nativeSize", [&image](bool v) {
    if (v) image.SetNativeSize();
  });
}

void ComponentReader::ReadText(const Json& entry, Node& node) {
  const auto fields = With(GraphicFields(), {{"text", K::String},
                                             {"fontSize", K::Number},
                                             {"alignment", K::Choice, kAlignments},
                                             {"lineSpacing", K::Number},
                                             {"richText", K::Bool},
                                             {"outline", K::Bool},
                                             {"outlineColor", K::Color},
                                             {"maxVisibleCharacters", K::Number}});
  if (!Check(entry, node, "Text", fields)) return;
  Text& text = node.AddComponent<Text>();
  ApplyGraphic(entry, text);
  IfPresent<std::string>(entry, "text", [&text](const std::string& v) { text.Value(v); });
  IfPresent<float>(entry, "fontSize", [&text](float v) { text.FontSize(v); });
  IfPresent<std::string>(entry, "alignment", [&text](const std::string& v) {
    // The name is certain to be found, because the field rule above uses the same list.
    const auto it = std::find(kAlignments.begin(), kAlignments.end(), v);
    text.Alignment(static_cast<TextAnchor>(it - kAlignments.begin()));
  });
  IfPresent<float>(entry, "lineSpacing", [&text](float v) { text.LineSpacing(v); });
  IfPresent<bool>(entry, "richText", [&text](bool v) { text.RichText(v); });
  IfPresent<bool>(entry, "outline", [&text](bool v) { text.Outline(v); });
  IfPresentJson(entry, "outlineColor", [&text](const Json& v) { text.OutlineColor(LayoutValues::AsColor(v)); });
  IfPresent<float>(entry, "maxVisibleCharacters", [&text](float v) {
    // Any negative number becomes -1. Large values are cut to 1e9 before the cast, since
    // converting a float outside the range of int is undefined: 3e9 gives 1000000000, and 12.7
    // gives 12.
    text.MaxVisibleCharacters(v < 0 ? -1 : static_cast<int>(std::min(v, 1e9f)));
  });
}

void ComponentReader::ReadCanvasGroup(const Json& entry, Node& node) {
  const std::vector<FieldRule> fields{
      {"alpha", K::Number}, {"interactable", K::Bool}, {"blocksRaycasts", K::Bool}, {"ignoreParentGroups", K::Bool}};
  if (!Check(entry, node, "CanvasGroup", fields)) return;
  CanvasGroup& group = node.AddComponent<CanvasGroup>();
  // The setter clamps to the range 0 to 1, so an alpha of 1.5 is accepted here and stored as 1.
  IfPresent<float>(entry, "alpha", [&group](float v) { group.Alpha(v); });
  IfPresent<bool>(entry, "interactable", [&group](bool v) { group.Interactable(v); });
  IfPresent<bool>(entry, "blocksRaycasts", [&group](bool v) { group.BlocksRaycasts(v); });
  IfPresent<bool>(entry, "ignoreParentGroups", [&group](bool v) { group.IgnoreParentGroups(v); });
}

// The part that Button, Toggle and Slider have in common. Each calls it after its entry has been
// accepted and its component added.
void ComponentReader::ApplySelectable(const Json& entry, Node& node, Selectable& selectable) {
  IfPresent<bool>(entry, "interactable", [&selectable](bool v) { selectable.Interactable(v); });
  IfPresent<std::string>(entry, "transition", [&selectable](const std::string& v) {
    selectable.TransitionMode(v == "spriteSwap" ? Selectable::Transition::SpriteSwap
                              : v == "none"     ? Selectable::Transition::None
                                                : Selectable::Transition::ColorTint);
  });
  IfPresentJson(entry, "colors", [&selectable](const Json& v) {
    // Starts from the current colours, so an entry that names only "pressed" leaves the other
    // three alone.
    Selectable::ColorBlock colors = selectable.Colors();
    IfPresentJson(v, "normal", [&colors](const Json& c) { colors.normal = LayoutValues::AsColor(c); });
    IfPresentJson(v, "highlighted", [&colors](const Json& c) { colors.highlighted = LayoutValues::AsColor(c); });
    IfPresentJson(v, "pressed", [&colors](const Json& c) { colors.pressed = LayoutValues::AsColor(c); });
    IfPresentJson(v, "disabled", [&colors](const Json& c) { colors.disabled = LayoutValues::AsColor(c); });
    selectable.Colors(colors);
  });
  IfPresentJson(entry, "sprites", [&](const Json& v) {
    // Unlike the colours, this starts from a fresh SpriteState: states that the entry does not
    // name are replaced by its initial values.
    Selectable::SpriteState sprites;
    IfPresentJson(v, "highlighted", [&](const Json& s) { sprites.highlighted = context_.ReadSprite(s, node); });
    IfPresentJson(v, "pressed", [&](const Json& s) { sprites.pressed = context_.ReadSprite(s, node); });
    IfPresentJson(v, "disabled", [&](const Json& s) { sprites.disabled = context_.ReadSprite(s, node); });
    selectable.Sprites(std::move(sprites));
  });
  IfPresent<std::string>(entry, "targetGraphic", [&](const std::string& path) {
    // The path is captured by value because the string behind the parameter is a temporary inside
    // IfPresent and is gone when that call ends.
    context_.Link([&context = context_, &node, &selectable, path] {
      Node* target = context.Resolve(node, path);
      Graphic* graphic = target != nullptr ? target->GetComponent<Graphic>() : nullptr;
      // Warns only if the node was found but carries no Graphic. In that case and for an
      // unresolved path the target graphic is set to null.
      if (target != nullptr && graphic == nullptr) context.Warning(node, "'" + path + "' has no graphic to show the states");
      selectable.TargetGraphic(graphic);
    });
  });
}

void ComponentReader::ReadButton(const Json& entry, Node& node) {
  // A button has no properties beyond the common ones, hence the empty list.
  const FieldProblems problems = CheckSelectable(entry, {});
  if (!context_.Accept(node, "Button", problems)) return;
  ApplySelectable(entry, node, node.AddComponent<Button>());
}

void ComponentReader::ReadToggle(const Json& entry, Node& node) {
  const FieldProblems problems = CheckSelectable(entry, {{"isOn", K::Bool}, {"mark", K::Path}, {"group", K::Path}});
  if (!context_.Accept(node, "Toggle", problems)) return;
  Toggle& toggle = node.AddComponent<Toggle>();
  ApplySelectable(entry, node, toggle);
  IfPresent<bool>(entry, "isOn", [&toggle](bool v) { toggle.SetIsOnWithoutNotify(v); });
  IfPresent<std::string>(entry, "mark", [&](const std::string& path) {
    context_.Link([&context = context_, &node, &toggle, path] {
      Node* target = context.Resolve(node, path);
      // An unresolved path leaves the mark untouched, whereas a node without a Graphic sets it to
      // null.
      if (target != nullptr) toggle.Mark(target->GetComponent<Graphic>());
    });
  });
  IfPresent<std::string>(entry, "group", [&](const std::string& path) {
    context_.Link([&context = context_, &node, &toggle, path] {
      Node* target = context.Resolve(node, path);
      ToggleGroup* group = target != nullptr ? target->GetComponent<ToggleGroup>() : nullptr;
      // As with the target graphic, a node that lacks the component is reported, and the toggle is
      // then given a null group.
      if (target != nullptr && group == nullptr) context.Warning(node, "'" + path + "' has no ToggleGroup");
      toggle.Group(group);
    });
  });
}

void ComponentReader::ReadToggleGroup(const Json& entry, Node& node) {
  if (!Check(entry, node, "ToggleGroup", {{"allowSwitchOff", K::Bool}})) return;
  ToggleGroup& group = node.AddComponent<ToggleGroup>();
  IfPresent<bool>(entry, "allowSwitchOff", [&group](bool v) { group.AllowSwitchOff(v); });
}

void ComponentReader::ReadSlider(const Json& entry, Node& node) {
  const FieldProblems problems = CheckSelectable(
      entry, {{"min", K::Number}, {"max", K::Number}, {"value", K::Number}, {"wholeNumbers", K::Bool},
             {"fill", K::Path}, {"handle", K::Path},
             {"direction", K::Choice, {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"}}});
  if (!context_.Accept(node, "Slider", problems)) return;
  Slider& slider = node.AddComponent<Slider>();
  ApplySelectable(entry, node, slider);
  // Called even when neither key is present, with 0 and 1 filling the gaps: "max": 10 alone gives
  // 0 to 10, and "min": -1 alone gives -1 to 1.
  slider.Range(entry.value("min", 0.0f), entry.value("max", 1.0f));
  IfPresent<bool>(entry, "wholeNumbers", [&slider](bool v) { slider.WholeNumbers(v); });
  IfPresent<std::string>(entry, "direction", [&slider](const std::string& v) {
    slider.SliderDirection(v == "rightToLeft"   ? Slider::Direction::RightToLeft
                           : v == "bottomToTop" ? Slider::Direction::BottomToTop
                           : v == "topToBottom" ? Slider::Direction::TopToBottom
                                                : Slider::Direction::LeftToRight);
  });
  // Comes after the range and the whole-number setting, so the slider has its final limits when
  // the value arrives.
  IfPresent<float>(entry, "value", [&slider](float v) { slider.SetValueWithoutNotify(v); });
  for (const char* key : {"fill", "handle"}) {
    IfPresent<std::string>(entry, key, [&, key](const std::string& path) {
      // Both keys share this callback. Which one it serves is settled when the callback is made,
      // by comparing the text of the key and not its address, and is kept in the flag "fill".
      context_.Link([&context = context_, &node, &slider, path, fill = std::string_view(key) == "fill"] {
        Node* target = context.Resolve(node, path);
        if (fill) {
          slider.FillRect(target);
        } else {
          slider.HandleRect(target);
        }
      });
    });
  }
}

void ComponentReader::ReadScrollView(const Json& entry, Node& node) {
  const std::vector<FieldRule> fields{{"content", K::Path},          {"viewport", K::Path},
                                      {"horizontal", K::Bool},       {"vertical", K::Bool},
                                      {"movement", K::Choice, {"elastic", "clamped", "unrestricted"}},
                                      {"elasticity", K::Number},     {"inertia", K::Bool},
                                      {"decelerationRate", K::Number}, {"scrollSensitivity", K::Number},
                                      {"normalizedPosition", K::Vector2}};
  if (!Check(entry, node, "ScrollView", fields)) return;
  ScrollView& view = node.AddComponent<ScrollView>();
  IfPresent<bool>(entry, "horizontal", [&view](bool v) { view.Horizontal(v); });
  IfPresent<bool>(entry, "vertical", [&view](bool v) { view.Vertical(v); });
  IfPresent<std::string>(entry, "movement", [&view](const std::string& v) {
    view.Movement(v == "clamped"        ? ScrollView::MovementType::Clamped
                  : v == "unrestricted" ? ScrollView::MovementType::Unrestricted
                                        : ScrollView::MovementType::Elastic);
  });
  IfPresent<float>(entry, "elasticity", [&view](float v) { view.Elasticity(v); });
  IfPresent<bool>(entry, "inertia", [&view](bool v) { view.Inertia(v); });
  IfPresent<float>(entry, "decelerationRate", [&view](float v) { view.DecelerationRate(v); });
  IfPresent<float>(entry, "scrollSensitivity", [&view](float v) { view.ScrollSensitivity(v); });
  const std::string content = entry.value("content", std::string());
  const std::string viewport = entry.value("viewport", std::string());
  // Optional, so that a position of (0, 0) in the entry can be told from no position at all.
  std::optional<Vector2> position;
  IfPresentJson(entry, "normalizedPosition", [&position](const Json& v) { position = LayoutValues::AsVector2(v); });
  // Content, viewport and position share one callback to fix their order: the position is applied
  // last, when the view knows what it scrolls and within which node.
  context_.Link([&context = context_, &node, &view, content, viewport, position] {
    if (!content.empty()) view.Content(context.Resolve(node, content));
    // Without a "viewport" key the viewport is set to null explicitly, while a missing "content"
    // key leaves the content as it is.
    view.Viewport(viewport.empty() ? nullptr : context.Resolve(node, viewport));
    if (position) view.NormalizedPosition(*position);
  });
}

void ComponentReader::ReadAnimator(const Json& entry, Node& node) {
  std::string problem;
  // AnimatorReader does its own checking, so this entry does not go through Check. The controller
  // is complete before the component is added, and a single slip in the description means that the
  // node gets no Animator.
  std::shared_ptr<AnimatorController> controller = AnimatorReader::Read(entry, problem);
  if (!controller) {
    context_.Error(node, "Animator left out: " + problem);
    return;
  }
  node.AddComponent<Animator>().Controller(std::move(controller));
}

}  // namespace Engine::UI
