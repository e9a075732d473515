#include "shell/ui/safe_area_setter.h"

#include "engine/ui/node.h"

SafeAreaSetter::SafeAreaSetter(Engine::UI::Node& node, const Engine::ISafeArea& safeArea, float referenceHeight)
    : Component(node), safeArea_(safeArea), referenceHeight_(referenceHeight) {
  SetSafeArea();
}

void SafeAreaSetter::SetSafeArea() {
  const Engine::SafeAreaReport area = safeArea_.Current();
  const float screenHeight = area.screenSize.y;
  // A screen of no height (a minimised window) has nothing to keep clear of.
  const float raise = screenHeight > 0 ? referenceHeight_ * (screenHeight - area.safeSize.y) / screenHeight : 0.0f;
  Engine::UI::RectTransform& rect = GetNode().Transform();
  rect.Offsets({0, raise}, rect.OffsetMax());
}
