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

const std::vector<std::string_view> kAlignments{"UpperLeft",  "UpperCenter", "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter", "LowerRight"};

std::vector<FieldSpec> With(std::vector<FieldSpec> base, std::initializer_list<FieldSpec> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

const std::vector<FieldSpec>& GraphicFields() {
  static const std::vector<FieldSpec> fields{{"color", K::Color}, {"raycastTarget", K::Bool}};
  return fields;
}

const std::vector<FieldSpec>& SelectableFields() {
  static const std::vector<FieldSpec> fields{{"interactable", K::Bool},
                                             {"transition", K::Choice, {"colorTint", "spriteSwap", "none"}},
                                             {"targetGraphic", K::Path},
                                             {"colors", K::Object},
                                             {"sprites", K::Object}};
  return fields;
}

// Problems inside a nested object, named with its key in front.
void CheckNested(const Json& spec, const char* key, const std::vector<FieldSpec>& fields, FieldProblems& problems) {
  const auto member = spec.find(key);
  if (member == spec.end() || !member->is_object()) return;
  FieldProblems nested = LayoutValues::Check(*member, fields);
  for (std::string& wrong : nested.wrong) problems.wrong.push_back(std::string(key) + "." + wrong);
  for (std::string& unknown : nested.unknown) problems.unknown.push_back(std::string(key) + "." + unknown);
}

// The common properties of the controls, with a control's own.
FieldProblems CheckSelectable(const Json& spec, std::initializer_list<FieldSpec> own) {
  FieldProblems problems = LayoutValues::Check(spec, With(SelectableFields(), own));
  CheckNested(spec, "colors", {{"normal", K::Color}, {"highlighted", K::Color}, {"pressed", K::Color}, {"disabled", K::Color}},
              problems);
  CheckNested(spec, "sprites", {{"highlighted", K::Sprite}, {"pressed", K::Sprite}, {"disabled", K::Sprite}}, problems);
  return problems;
}

template <class T, class Apply>
void IfPresent(const Json& spec, const char* key, Apply apply) {
  if (const auto member = spec.find(key); member != spec.end()) apply(member->get<T>());
}

void IfPresentJson(const Json& spec, const char* key, const std::function<void(const Json&)>& apply) {
  if (const auto member = spec.find(key); member != spec.end()) apply(*member);
}

void ApplyGraphic(const Json& spec, Graphic& graphic) {
  IfPresentJson(spec, "color", [&graphic](const Json& v) { graphic.Color(LayoutValues::AsColor(v)); });
  IfPresent<bool>(spec, "raycastTarget", [&graphic](bool v) { graphic.RaycastTarget(v); });
}

}  // namespace

void ComponentReader::Read(const Json& spec, Node& node) {
  if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
    context_.Error(node, "a component without a \"type\" string; left out");
    return;
  }
  using Reader = void (ComponentReader::*)(const Json&, Node&);
  static const std::vector<std::pair<std::string_view, Reader>> kReaders{
      {"Image", &ComponentReader::ReadImage},         {"RawImage", &ComponentReader::ReadRawImage},
      {"Text", &ComponentReader::ReadText},           {"CanvasGroup", &ComponentReader::ReadCanvasGroup},
      {"Button", &ComponentReader::ReadButton},       {"Toggle", &ComponentReader::ReadToggle},
      {"ToggleGroup", &ComponentReader::ReadToggleGroup}, {"Slider", &ComponentReader::ReadSlider},
      {"ScrollView", &ComponentReader::ReadScrollView}, {"Animator", &ComponentReader::ReadAnimator}};
  const std::string type = spec["type"].get<std::string>();
  if (type == "RectMask" || type == "EventTrigger") {
    if (!Check(spec, node, type, {})) return;
    if (type == "RectMask") {
      node.AddComponent<RectMask>();
    } else {
      node.AddComponent<EventTrigger>();
    }
    return;
  }
  for (const auto& [name, reader] : kReaders) {
    if (name == type) {
      (this->*reader)(spec, node);
      return;
    }
  }
  context_.Error(node, "unknown component \"" + type + "\"; left out");
}

bool ComponentReader::Check(const Json& spec, Node& node, std::string_view type, const std::vector<FieldSpec>& fields) {
  return context_.Accept(node, type, LayoutValues::Check(spec, fields));
}

void ComponentReader::ReadImage(const Json& spec, Node& node) {
  const auto fields = With(GraphicFields(), {{"sprite", K::Sprite},
                                             {"imageType", K::Choice, {"simple", "sliced"}},
                                             {"preserveAspect", K::Bool},
                                             {"fillCenter", K::Bool}});
  if (!Check(spec, node, "Image", fields)) return;
  Image& image = node.AddComponent<Image>();
  ApplyGraphic(spec, image);
  IfPresentJson(spec, "sprite", [&](const Json& v) { image.Sprite(context_.ReadSprite(v, node)); });
  IfPresent<std::string>(spec, "imageType", [&image](const std::string& v) {
    image.ImageType(v == "sliced" ? Image::Type::Sliced : Image::Type::Simple);
  });
  IfPresent<bool>(spec, "preserveAspect", [&image](bool v) { image.PreserveAspect(v); });
  IfPresent<bool>(spec, "fillCenter", [&image](bool v) { image.FillCenter(v); });
}

void ComponentReader::ReadRawImage(const Json& spec, Node& node) {
  const auto fields = With(GraphicFields(), {{"texture", K::String}, {"uvRect", K::Rect}, {"nativeSize", K::Bool}});
  if (!Check(spec, node, "RawImage", fields)) return;
  RawImage& image = node.AddComponent<RawImage>();
  ApplyGraphic(spec, image);
  IfPresent<std::string>(spec, "texture", [&](const std::string& v) { image.Texture(context_.Texture(v, node)); });
  IfPresentJson(spec, "uvRect", [&image](const Json& v) { image.UVRect(LayoutValues::AsRect(v)); });
  IfPresent<bool>(spec, "nativeSize", [&image](bool v) {
    if (v) image.SetNativeSize();
  });
}

void ComponentReader::ReadText(const Json& spec, Node& node) {
  const auto fields = With(GraphicFields(), {{"text", K::String},
                                             {"fontSize", K::Number},
                                             {"alignment", K::Choice, kAlignments},
                                             {"lineSpacing", K::Number},
                                             {"richText", K::Bool},
                                             {"outline", K::Bool},
                                             {"outlineColor", K::Color},
                                             {"maxVisibleCharacters", K::Number}});
  if (!Check(spec, node, "Text", fields)) return;
  Text& text = node.AddComponent<Text>();
  ApplyGraphic(spec, text);
  IfPresent<std::string>(spec, "text", [&text](const std::string& v) { text.Value(v); });
  IfPresent<float>(spec, "fontSize", [&text](float v) { text.FontSize(v); });
  IfPresent<std::string>(spec, "alignment", [&text](const std::string& v) {
    const auto it = std::find(kAlignments.begin(), kAlignments.end(), v);
    text.Alignment(static_cast<TextAnchor>(it - kAlignments.begin()));
  });
  IfPresent<float>(spec, "lineSpacing", [&text](float v) { text.LineSpacing(v); });
  IfPresent<bool>(spec, "richText", [&text](bool v) { text.RichText(v); });
  IfPresent<bool>(spec, "outline", [&text](bool v) { text.Outline(v); });
  IfPresentJson(spec, "outlineColor", [&text](const Json& v) { text.OutlineColor(LayoutValues::AsColor(v)); });
  IfPresent<float>(spec, "maxVisibleCharacters", [&text](float v) {
    text.MaxVisibleCharacters(v < 0 ? -1 : static_cast<int>(std::min(v, 1e9f)));
  });
}

void ComponentReader::ReadCanvasGroup(const Json& spec, Node& node) {
  const std::vector<FieldSpec> fields{
      {"alpha", K::Number}, {"interactable", K::Bool}, {"blocksRaycasts", K::Bool}, {"ignoreParentGroups", K::Bool}};
  if (!Check(spec, node, "CanvasGroup", fields)) return;
  CanvasGroup& group = node.AddComponent<CanvasGroup>();
  IfPresent<float>(spec, "alpha", [&group](float v) { group.Alpha(v); });
  IfPresent<bool>(spec, "interactable", [&group](bool v) { group.Interactable(v); });
  IfPresent<bool>(spec, "blocksRaycasts", [&group](bool v) { group.BlocksRaycasts(v); });
  IfPresent<bool>(spec, "ignoreParentGroups", [&group](bool v) { group.IgnoreParentGroups(v); });
}

void ComponentReader::ApplySelectable(const Json& spec, Node& node, Selectable& selectable) {
  IfPresent<bool>(spec, "interactable", [&selectable](bool v) { selectable.Interactable(v); });
  IfPresent<std::string>(spec, "transition", [&selectable](const std::string& v) {
    selectable.TransitionMode(v == "spriteSwap" ? Selectable::Transition::SpriteSwap
                              : v == "none"     ? Selectable::Transition::None
                                                : Selectable::Transition::ColorTint);
  });
  IfPresentJson(spec, "colors", [&selectable](const Json& v) {
    Selectable::ColorBlock colors = selectable.Colors();
    IfPresentJson(v, "normal", [&colors](const Json& c) { colors.normal = LayoutValues::AsColor(c); });
    IfPresentJson(v, "highlighted", [&colors](const Json& c) { colors.highlighted = LayoutValues::AsColor(c); });
    IfPresentJson(v, "pressed", [&colors](const Json& c) { colors.pressed = LayoutValues::AsColor(c); });
    IfPresentJson(v, "disabled", [&colors](const Json& c) { colors.disabled = LayoutValues::AsColor(c); });
    selectable.Colors(colors);
  });
  IfPresentJson(spec, "sprites", [&](const Json& v) {
    Selectable::SpriteState sprites;
    IfPresentJson(v, "highlighted", [&](const Json& s) { sprites.highlighted = context_.ReadSprite(s, node); });
    IfPresentJson(v, "pressed", [&](const Json& s) { sprites.pressed = context_.ReadSprite(s, node); });
    IfPresentJson(v, "disabled", [&](const Json& s) { sprites.disabled = context_.ReadSprite(s, node); });
    selectable.Sprites(std::move(sprites));
  });
  IfPresent<std::string>(spec, "targetGraphic", [&](const std::string& path) {
    context_.Link([&context = context_, &node, &selectable, path] {
      Node* target = context.Resolve(node, path);
      Graphic* graphic = target != nullptr ? target->GetComponent<Graphic>() : nullptr;
      if (target != nullptr && graphic == nullptr) context.Warning(node, "'" + path + "' has no graphic to show the states");
      selectable.TargetGraphic(graphic);
    });
  });
}

void ComponentReader::ReadButton(const Json& spec, Node& node) {
  const FieldProblems problems = CheckSelectable(spec, {});
  if (!context_.Accept(node, "Button", problems)) return;
  ApplySelectable(spec, node, node.AddComponent<Button>());
}

void ComponentReader::ReadToggle(const Json& spec, Node& node) {
  const FieldProblems problems = CheckSelectable(spec, {{"isOn", K::Bool}, {"mark", K::Path}, {"group", K::Path}});
  if (!context_.Accept(node, "Toggle", problems)) return;
  Toggle& toggle = node.AddComponent<Toggle>();
  ApplySelectable(spec, node, toggle);
  IfPresent<bool>(spec, "isOn", [&toggle](bool v) { toggle.SetIsOnWithoutNotify(v); });
  IfPresent<std::string>(spec, "mark", [&](const std::string& path) {
    context_.Link([&context = context_, &node, &toggle, path] {
      Node* target = context.Resolve(node, path);
      if (target != nullptr) toggle.Mark(target->GetComponent<Graphic>());
    });
  });
  IfPresent<std::string>(spec, "group", [&](const std::string& path) {
    context_.Link([&context = context_, &node, &toggle, path] {
      Node* target = context.Resolve(node, path);
      ToggleGroup* group = target != nullptr ? target->GetComponent<ToggleGroup>() : nullptr;
      if (target != nullptr && group == nullptr) context.Warning(node, "'" + path + "' has no ToggleGroup");
      toggle.Group(group);
    });
  });
}

void ComponentReader::ReadToggleGroup(const Json& spec, Node& node) {
  if (!Check(spec, node, "ToggleGroup", {{"allowSwitchOff", K::Bool}})) return;
  ToggleGroup& group = node.AddComponent<ToggleGroup>();
  IfPresent<bool>(spec, "allowSwitchOff", [&group](bool v) { group.AllowSwitchOff(v); });
}

void ComponentReader::ReadSlider(const Json& spec, Node& node) {
  const FieldProblems problems = CheckSelectable(
      spec, {{"min", K::Number}, {"max", K::Number}, {"value", K::Number}, {"wholeNumbers", K::Bool},
             {"fill", K::Path}, {"handle", K::Path},
             {"direction", K::Choice, {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"}}});
  if (!context_.Accept(node, "Slider", problems)) return;
  Slider& slider = node.AddComponent<Slider>();
  ApplySelectable(spec, node, slider);
  slider.Range(spec.value("min", 0.0f), spec.value("max", 1.0f));
  IfPresent<bool>(spec, "wholeNumbers", [&slider](bool v) { slider.WholeNumbers(v); });
  IfPresent<std::string>(spec, "direction", [&slider](const std::string& v) {
    slider.SliderDirection(v == "rightToLeft"   ? Slider::Direction::RightToLeft
                           : v == "bottomToTop" ? Slider::Direction::BottomToTop
                           : v == "topToBottom" ? Slider::Direction::TopToBottom
                                                : Slider::Direction::LeftToRight);
  });
  IfPresent<float>(spec, "value", [&slider](float v) { slider.SetValueWithoutNotify(v); });
  for (const char* key : {"fill", "handle"}) {
    IfPresent<std::string>(spec, key, [&, key](const std::string& path) {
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

void ComponentReader::ReadScrollView(const Json& spec, Node& node) {
  const std::vector<FieldSpec> fields{{"content", K::Path},          {"viewport", K::Path},
                                      {"horizontal", K::Bool},       {"vertical", K::Bool},
                                      {"movement", K::Choice, {"elastic", "clamped", "unrestricted"}},
                                      {"elasticity", K::Number},     {"inertia", K::Bool},
                                      {"decelerationRate", K::Number}, {"scrollSensitivity", K::Number},
                                      {"normalizedPosition", K::Vector2}};
  if (!Check(spec, node, "ScrollView", fields)) return;
  ScrollView& view = node.AddComponent<ScrollView>();
  IfPresent<bool>(spec, "horizontal", [&view](bool v) { view.Horizontal(v); });
  IfPresent<bool>(spec, "vertical", [&view](bool v) { view.Vertical(v); });
  IfPresent<std::string>(spec, "movement", [&view](const std::string& v) {
    view.Movement(v == "clamped"        ? ScrollView::MovementType::Clamped
                  : v == "unrestricted" ? ScrollView::MovementType::Unrestricted
                                        : ScrollView::MovementType::Elastic);
  });
  IfPresent<float>(spec, "elasticity", [&view](float v) { view.Elasticity(v); });
  IfPresent<bool>(spec, "inertia", [&view](bool v) { view.Inertia(v); });
  IfPresent<float>(spec, "decelerationRate", [&view](float v) { view.DecelerationRate(v); });
  IfPresent<float>(spec, "scrollSensitivity", [&view](float v) { view.ScrollSensitivity(v); });
  const std::string content = spec.value("content", std::string());
  const std::string viewport = spec.value("viewport", std::string());
  std::optional<Vector2> position;
  IfPresentJson(spec, "normalizedPosition", [&position](const Json& v) { position = LayoutValues::AsVector2(v); });
  context_.Link([&context = context_, &node, &view, content, viewport, position] {
    if (!content.empty()) view.Content(context.Resolve(node, content));
    view.Viewport(viewport.empty() ? nullptr : context.Resolve(node, viewport));
    if (position) view.NormalizedPosition(*position);
  });
}

void ComponentReader::ReadAnimator(const Json& spec, Node& node) {
  std::string problem;
  std::shared_ptr<AnimatorController> controller = AnimatorReader::Read(spec, problem);
  if (!controller) {
    context_.Error(node, "Animator left out: " + problem);
    return;
  }
  node.AddComponent<Animator>().Controller(std::move(controller));
}

}  // namespace Engine::UI
