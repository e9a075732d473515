// Internal to the layout reader: what the values of a layout file may look like, checked before
// anything is built from them, and read once they passed. Numbers must be finite floats; vectors
// are arrays of numbers; colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/render_types.h"
#include "engine/ui/sprite.h"

namespace Engine::UI {

using Json = nlohmann::json;

enum class ValueKind {
  Number, Bool, String, Vector2, Scale /* [x, y] or [x, y, z] */, Angle /* z, or [x, y, z] */,
  Color, Rect /* [x, y, width, height] */, Border /* [left, bottom, right, top] */,
  Sprite /* texture name, or {texture, rect, border} */, Path, Choice, Object, Array,
  Anchor /* [x, y] for both anchors, or "stretch" */,
};

struct FieldRule {
  std::string_view name;
  ValueKind kind;
  std::vector<std::string_view> choices = {};  // for Choice
};

struct FieldProblems {
  std::vector<std::string> wrong;    // "name: expected ..."
  std::vector<std::string> unknown;  // names without a rule
};

class LayoutValues {
 public:
  static bool Is(const Json& value, const FieldRule& rule);
  static std::string Expected(const FieldRule& rule);
  // Checks each member of `object` against `fields`; "type" is always allowed.
  static FieldProblems Check(const Json& object, const std::vector<FieldRule>& fields);

  static float Number(const Json& value) { return value.get<float>(); }
  static Vector2 AsVector2(const Json& value);
  static Vector3 AsScale(const Json& value, float z);
  static Vector3 AsAngle(const Json& value);
  static Engine::Color AsColor(const Json& value);
  static Render::RectF AsRect(const Json& value);
  static SpriteBorder AsBorder(const Json& value);
};

}  // namespace Engine::UI
