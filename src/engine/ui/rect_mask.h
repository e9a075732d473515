// Cuts what the node's descendants draw to the node's box (its bounding box on the stage), and
// keeps pointer events outside it from reaching them: the viewport of a scroll view.
#pragma once

#include "engine/ui/component.h"

namespace Engine::UI {

class RectMask final : public Component {
 public:
  explicit RectMask(Node& node) : Component(node) {}
};

}  // namespace Engine::UI
