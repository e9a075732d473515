/*
 * Builds a node and its subtree from a JSON entry, with Read and ReadChildren calling each other
 * one level deeper each time. Read checks the entry against a field table, logs the problems, then
 * applies the box, the active flag, the components and the children, in that order. Member is the
 * gate between check and use: it yields null for an absent field or one of the wrong kind, so the
 * code after it converts values without testing them again.
 */
#include "engine/ui/node_reader.h"

#include "engine/ui/node.h"

namespace Engine::UI {

namespace {

using K = ValueKind;

// Both tables are built on the first call and shared afterwards. The three extra keys are accepted
// only at the top, so the same key on a child is reported as unknown.
const std::vector<FieldRule>& NodeFields(bool top) {
  static const std::vector<FieldRule> kNode{
      {"name", K::String},      {"active", K::Bool},       {"anchor", K::Anchor},     {"anchorMin", K::Vector2},
      {"anchorMax", K::Vector2}, {"pivot", K::Vector2},     {"position", K::Vector2},  {"size", K::Vector2},
      {"offsetMin", K::Vector2}, {"offsetMax", K::Vector2}, {"scale", K::Scale},       {"rotation", K::Angle},
      {"components", K::Array}, {"children", K::Array}};
  static const std::vector<FieldRule> kTop = [] {
    std::vector<FieldRule> fields = kNode;
    fields.push_back({"config", K::Object});
    fields.push_back({"templates", K::Object});
    fields.push_back({"version", K::Number});
    return fields;
  }();
  return top ? kTop : kNode;
}

// The member when present and of the right kind (checked before).
const Json* Member(const Json& entry, const char* key, const FieldProblems& problems) {
  const auto it = entry.find(key);
  if (it == entry.end()) return nullptr;
  // The closing quote is part of the match: a complaint about "anchorMin" must not hide a valid
  // "anchor". This relies on each message starting with the quoted field name.
  for (const std::string& wrong : problems.wrong) {
    if (wrong.starts_with(std::string("\"") + key + "\"")) return nullptr;
  }
  return &*it;
}

}  // namespace

void NodeReader::Read(const Json& entry, Node& node, int depth, bool top) {
  const FieldProblems problems = LayoutValues::Check(entry, NodeFields(top));
  for (const std::string& name : problems.unknown) context_.Warning(node, "unknown property \"" + name + "\" ignored");
  for (const std::string& wrong : problems.wrong) context_.Error(node, wrong + "; the default is used");
  ReadBox(entry, node);
  if (const Json* active = Member(entry, "active", problems)) node.SetActive(active->get<bool>());
  if (const Json* components = Member(entry, "components", problems)) {
    for (const Json& component : *components) components_.Read(component, node);
  }
  if (const Json* children = Member(entry, "children", problems)) ReadChildren(*children, node, depth);
}

void NodeReader::ReadBox(const Json& entry, Node& node) {
  // Checked again because Member needs the problems. They are not logged here, as Read has done
  // so, and the wider table does no harm since unknown names are ignored.
  const FieldProblems problems = LayoutValues::Check(entry, NodeFields(true));
  RectTransform& rect = node.Transform();
  // Starts from the node's present placement, so absent fields keep their values, and is written
  // back once after all fields are merged.
  RectPlacement placement = rect.Placement();
  if (const Json* anchor = Member(entry, "anchor", problems)) {
    if (anchor->is_string()) {
      placement.anchorMin = {0, 0};
      placement.anchorMax = {1, 1};
      placement.sizeDelta = {0, 0};  // a stretched node fills its parent unless told otherwise
    } else {
      placement.anchorMin = placement.anchorMax = LayoutValues::AsVector2(*anchor);
    }
  }
  // Read after "anchor" so that a single corner can override it: a stretched node with "anchorMin"
  // [0, 0.5] covers the parent's upper half.
  if (const Json* v = Member(entry, "anchorMin", problems)) placement.anchorMin = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(entry, "anchorMax", problems)) placement.anchorMax = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(entry, "pivot", problems)) placement.pivot = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(entry, "position", problems)) placement.anchoredPosition = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(entry, "size", problems)) placement.sizeDelta = LayoutValues::AsVector2(*v);
  if (const Json* v = Member(entry, "rotation", problems)) placement.eulerAngles = LayoutValues::AsAngle(*v);
  const Json* offsetMin = Member(entry, "offsetMin", problems);
  const Json* offsetMax = Member(entry, "offsetMax", problems);
  // Offsets come last because they replace both position and size. A lone offset keeps the
  // opposite edge: with pivot 0.5, position 0 and size 100 the high edge is 50, so a low edge of
  // -20 gives size 70 and position 15.
  if (offsetMin != nullptr || offsetMax != nullptr) {
    const Vector2 low = offsetMin != nullptr ? LayoutValues::AsVector2(*offsetMin) : RectMath::OffsetMin(placement);
    const Vector2 high = offsetMax != nullptr ? LayoutValues::AsVector2(*offsetMax) : RectMath::OffsetMax(placement);
    RectMath::SetOffsets(placement, low, high);
  }
  rect.Placement(placement);
  // Must follow the placement, whose copy still holds the old scale and would overwrite a new one.
  if (const Json* scale = Member(entry, "scale", problems)) rect.LocalScale(LayoutValues::AsScale(*scale, rect.LocalScale().z));
}

void NodeReader::ReadChildren(const Json& list, Node& node, int depth) {
  // Tested before any child is created, which bounds the recursion however deep the input nests.
  if (depth >= kMaxDepth) {
    context_.Error(node, "children nested deeper than " + std::to_string(kMaxDepth) + " levels are left out");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    if (!entry.is_object()) {
      context_.Error(node, "child " + std::to_string(i) + " is not an object; left out");
      continue;
    }
    // The name is needed before Read checks the child, hence the kind test here. A name of the
    // wrong kind gives "Node", and Read then logs the error.
    const auto name = entry.find("name");
    Node& child = node.CreateChild(name != entry.end() && name->is_string() ? name->get<std::string>() : "Node");
    Read(entry, child, depth + 1);
  }
}

}  // namespace Engine::UI
