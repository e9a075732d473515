/*
 * Judges JSON values against field rules and turns accepted ones into engine types. Check runs
 * first and sorts an object's members into unknown and wrong; the As functions come after it and
 * index arrays or unwrap colours with no test of their own, so each relies on Is having accepted
 * the value for the matching kind. The shapes allowed there and the shapes read here must
 * therefore change together.
 */
#include "engine/ui/layout_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/rich_text.h"

namespace Engine::UI {

namespace {

// The test is made as a double: 1e39 is finite there but above the largest float, about 3.4e38, so
// it is refused before get<float>() could overflow.
bool IsNumber(const Json& value) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

bool IsNumbers(const Json& value, std::size_t count) {
  return value.is_array() && value.size() == count && std::all_of(value.begin(), value.end(), IsNumber);
}

bool IsColor(const Json& value) {
  if (value.is_string()) return RichText::ParseColor(value.get<std::string>()).has_value();
  return (IsNumbers(value, 3) || IsNumbers(value, 4));
}

// A bare string passes whatever texture it names; the object form needs "texture", while "rect"
// and "border" may be missing but not malformed. Other members inside it are not reported.
bool IsSprite(const Json& value) {
  if (value.is_string()) return true;
  if (!value.is_object()) return false;
  const auto texture = value.find("texture");
  if (texture == value.end() || !texture->is_string()) return false;
  const auto rect = value.find("rect");
  const auto border = value.find("border");
  return (rect == value.end() || IsNumbers(*rect, 4)) && (border == value.end() || IsNumbers(*border, 4));
}

}  // namespace

bool LayoutValues::Is(const Json& value, const FieldRule& rule) {
  switch (rule.kind) {
    case ValueKind::Number: return IsNumber(value);
    case ValueKind::Bool: return value.is_boolean();
    case ValueKind::String:
    case ValueKind::Path: return value.is_string();
    case ValueKind::Vector2: return IsNumbers(value, 2);
    case ValueKind::Scale: return IsNumbers(value, 2) || IsNumbers(value, 3);
    case ValueKind::Angle: return IsNumber(value) || IsNumbers(value, 3);
    case ValueKind::Color: return IsColor(value);
    case ValueKind::Rect:
    case ValueKind::Border: return IsNumbers(value, 4);
    case ValueKind::Sprite: return IsSprite(value);
    case ValueKind::Choice:
      // is_string() has to come first, as get<std::string>() throws on another type.
      return value.is_string() &&
             std::find(rule.choices.begin(), rule.choices.end(), value.get<std::string>()) != rule.choices.end();
    case ValueKind::Object: return value.is_object();
    case ValueKind::Array: return value.is_array();
    case ValueKind::Anchor: return IsNumbers(value, 2) || (value.is_string() && value.get<std::string>() == "stretch");
  }
  return false;
}

// Worded to follow "is not" in Check's messages, so a new kind needs a phrase here as well as a
// test in Is.
std::string LayoutValues::Expected(const FieldRule& rule) {
  switch (rule.kind) {
    case ValueKind::Number: return "a number";
    case ValueKind::Bool: return "true or false";
    case ValueKind::String: return "a string";
    case ValueKind::Path: return "a node path";
    case ValueKind::Vector2: return "[x, y]";
    case ValueKind::Scale: return "[x, y] or [x, y, z]";
    case ValueKind::Angle: return "degrees or [x, y, z]";
    case ValueKind::Color: return "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    case ValueKind::Rect: return "[x, y, width, height]";
    case ValueKind::Border: return "[left, bottom, right, top]";
    case ValueKind::Sprite: return "a texture name or {\"texture\", \"rect\", \"border\"}";
    case ValueKind::Object: return "an object";
    case ValueKind::Array: return "a list";
    case ValueKind::Anchor: return "[x, y] or \"stretch\"";
    case ValueKind::Choice: {
      std::string list;
      for (std::string_view choice : rule.choices) list += (list.empty() ? "" : ", ") + std::string(choice);
      return "one of " + list;
    }
  }
  return "something else";
}

// Walks the members present, so a missing field is no problem here. With a Vector2 rule for
// "size", the value [1] yields: "size" is not [x, y].
FieldProblems LayoutValues::Check(const Json& object, const std::vector<FieldRule>& fields) {
  FieldProblems problems;
  for (const auto& item : object.items()) {
    const std::string& name = item.key();
    const Json& value = item.value();
    if (name == "type") continue;
    const auto rule = std::find_if(fields.begin(), fields.end(), [&name](const FieldRule& f) { return f.name == name; });
    if (rule == fields.end()) {
      problems.unknown.push_back(name);
    } else if (!Is(value, *rule)) {
      problems.wrong.push_back("\"" + name + "\" is not " + Expected(*rule));
    }
  }
  return problems;
}

Vector2 LayoutValues::AsVector2(const Json& value) { return {value[0].get<float>(), value[1].get<float>()}; }

// [2, 3] with z = 1 gives (2, 3, 1); a third number in the file wins over the argument.
Vector3 LayoutValues::AsScale(const Json& value, float z) {
  return {value[0].get<float>(), value[1].get<float>(), value.size() > 2 ? value[2].get<float>() : z};
}

// A single number turns about z alone: 90 gives (0, 0, 90).
Vector3 LayoutValues::AsAngle(const Json& value) {
  if (value.is_number()) return {0, 0, value.get<float>()};
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// The dereference holds because IsColor accepts a string only if ParseColor succeeds. Three
// numbers get alpha 1, so [1, 0, 0] is opaque red.
Engine::Color LayoutValues::AsColor(const Json& value) {
  if (value.is_string()) return *RichText::ParseColor(value.get<std::string>());
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
          value.size() > 3 ? value[3].get<float>() : 1.0f};
}

Render::RectF LayoutValues::AsRect(const Json& value) {
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

SpriteBorder LayoutValues::AsBorder(const Json& value) {
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

}  // namespace Engine::UI
