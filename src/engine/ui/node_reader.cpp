#include "engine/ui/node_reader.h"

#include "engine/ui/node.h"

namespace Engine::UI {

namespace {

using K = ValueKind;

const std::vector<FieldSpec>& NodeFields(bool top) {
  static const std::vector<FieldSpec> kNode{
      {"name", K::String},      {"active", K::Bool},       {"anchor", K::Anchor},     {"anchorMin", K::Vector2},
      {"anchorMax", K::Vector2}, {"pivot", K::Vector2},     {"position", K::Vector2},  {"size", K::Vector2},
      {"offsetMin", K::Vector2}, {"offsetMax", K::Vector2}, {"scale", K::Scale},       {"rotation", K::Angle},
      {"components", K::Array}, {"children", K::Array}};
  static const std::vector<FieldSpec> kTop = [] {
    std::vector<FieldSpec> fields = kNode;
    fields.push_back({"config", K::Object});
    fields.push_back({"templates", K::Object});
    fields.push_back({"version", K::Number});
    return fields;
  }();
  return top ? kTop : kNode;
}

// The member when present and of the right kind (checked before).
const Json* Member(const Json& spec, const char* key, const FieldProblems& problems) {
  const auto it = spec.find(key);
  if (it == spec.end()) return nullptr;
  for (const std::string& wrong : problems.wrong) {
    if (wrong.starts_with(std::string("\"") + key + "\"")) return nullptr;
  }
  return &*it;
}

}  // namespace

void NodeReader::Read(const Json& spec, Node& node, int depth, bool top) {
  const FieldProblems problems = LayoutValues::Check(spec, NodeFields(top));
  for (const std::string& name : problems.unknown) context_.Warning(node, "unknown property \"" + name + "\" ignored");
  for (const std::string& wrong : problems.wrong) context_.Error(node, wrong + "; the default is used");
  ReadBox(spec, node);
  if (const Json* active = Member(spec, "active", problems)) node.SetActive(active->get<bool>());
  if (const Json* components = Member(spec, "components", problems)) {
    for (const Json& component : *components) components_.Read(component, node);
  }
  if (const Json* children = Member(spec, "children", problems)) ReadChildren(*children, node, depth);
}

void NodeReader::ReadBox(const Json& spec, Node& node) {
  const FieldProblems problems = LayoutValues::Check(spec, NodeFields(true));
  RectTransform& rect = node.Transform();
  RectPlacement placement = rect.Placement();
  if (const Json* anchor = Member(spec, "anchor", problems)) {
    if (anchor->is_string()) {
      placement.anchorMin = {0, 0};
      placement.anchorMax = {1, 1};
      placement.sizeDelta = {0, 0};  // a stretched node fills its parent unless told otherwise
    } else {
      placement.anchorMin = placement.anchorMax = LayoutValues::AsVector2(*anchor);
    }
  }
  if (const Json* v = Member(spec, "anchorMin", problems)) placement.anchorMin = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(spec, "anchorMax", problems)) placement.anchorMax = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(spec, "pivot", problems)) placement.pivot = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(spec, "position", problems)) placement.anchoredPosition = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(spec, "size", problems)) placement.sizeDelta = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(spec, "rotation", problems)) placement.eulerAngles = LayoutValues::AsAngle(*v);
  const Json* offsetMin = Member(spec, "offsetMin", problems);
  const Json* offsetMax = Member(spec, "offsetMax", problems);
  if (offsetMin != nullptr || offsetMax != nullptr) {
    const Vector2 low = offsetMin != nullptr ? LayoutValues::AsVector2(*offsetMin) : RectMath::OffsetMin(placement);
    const Vector2 high = offsetMax != nullptr ? LayoutValues::AsVector2(*offsetMax) : RectMath::OffsetMax(placement);
    RectMath::SetOffsets(placement, low, high);
  }
  rect.Placement(placement);
  if (const Json* scale = Member(spec, "scale", problems)) rect.LocalScale(LayoutValues::AsScale(*scale, rect.LocalScale().z));
}

void NodeReader::ReadChildren(const Json& list, Node& node, int depth) {
  if (depth >= kMaxDepth) {
    context_.Error(node, "children nested deeper than " + std::to_string(kMaxDepth) + " levels are left out");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& spec = list[i];
    if (!spec.is_object()) {
      context_.Error(node, "child " + std::to_string(i) + " is not an object; left out");
      continue;
    }
    const auto name = spec.find("name");
    Node& child = node.CreateChild(name != spec.end() && name->is_string() ? name->get<std::string>() : "Node");
    Read(spec, child, depth + 1);
  }
}

}  // namespace Engine::UI
