// Keeps a screen element clear of the strip along the bottom that the device does not show
// whole: the element's lower edge is raised by that strip's height in reference units, and its
// other edges stay where the layout put them. On a screen that is safe everywhere nothing moves.
#pragma once

#include "engine/ui/i_safe_area.h"
#include "engine/ui/component.h"

class SafeAreaSetter final : public Engine::UI::Component {
 public:
  // `referenceHeight`: the height the UI is laid out for (the stage's 720 units).
  SafeAreaSetter(Engine::UI::Node& node, const Engine::ISafeArea& safeArea, float referenceHeight = 720.0f);

  // Reads the safe area again and places the lower edge; done once when created.
  void SetSafeArea();

 private:
  const Engine::ISafeArea& safeArea_;
  float referenceHeight_;
};
