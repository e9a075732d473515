// Helpers for the canvas tests: nodes placed in one call, a component that writes down the
// pointer events it gets, and comparisons of stage rectangles with a float tolerance.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/ui/component.h"
#include "engine/ui/node.h"

namespace Engine::UI::Testing {

// Point anchors at `anchor`, pivot `pivot`, anchored position and size.
inline Node& Place(Node& parent, const std::string& name, Vector2 position, Vector2 size,
                   Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
  Node& node = parent.CreateChild(name);
  RectPlacement placement;
  placement.anchorMin = placement.anchorMax = anchor;
  placement.pivot = pivot;
  placement.anchoredPosition = position;
  placement.sizeDelta = size;
  node.Transform().Placement(placement);
  return node;
}

// Stage rectangle from left, top, right, bottom.
inline Render::RectF Ltrb(float left, float top, float right, float bottom) {
  return {left, top, right - left, bottom - top};
}

inline ::testing::AssertionResult NearRect(const Render::RectF& actual, const Render::RectF& expected,
                                           float tolerance = 0.01f) {
  const bool near = std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
                    std::abs(actual.width - expected.width) <= tolerance &&
                    std::abs(actual.height - expected.height) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got {" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                       << actual.height << "} expected {" << expected.x << ", " << expected.y << ", "
                                       << expected.width << ", " << expected.height << "}";
}

// Writes "Node.Event" for each pointer event of the kinds it takes.
class EventLog final : public Component {
 public:
  EventLog(Node& node, std::vector<std::string>& log, std::set<PointerEventType> types)
      : Component(node), log_(log), types_(std::move(types)) {}
  bool HandlesPointer(PointerEventType type) const override { return types_.contains(type); }
  void OnPointer(PointerEventType type, const PointerEventData&) override {
    static const char* const kNames[] = {"Down", "Up", "Click", "Enter", "Exit", "BeginDrag", "Drag", "EndDrag", "Scroll"};
    log_.push_back(GetNode().Name() + "." + kNames[static_cast<int>(type)]);
  }

 private:
  std::vector<std::string>& log_;
  std::set<PointerEventType> types_;
};

inline const std::set<PointerEventType> kPressEvents{PointerEventType::Down, PointerEventType::Up,
                                                     PointerEventType::Click};
inline const std::set<PointerEventType> kAllEvents{
    PointerEventType::Down,      PointerEventType::Up,   PointerEventType::Click,
    PointerEventType::Enter,     PointerEventType::Exit, PointerEventType::BeginDrag,
    PointerEventType::Drag,      PointerEventType::EndDrag, PointerEventType::Scroll};

}  // namespace Engine::UI::Testing
