/*
 * A click from a pointer or from code goes through the same interactable check, then is reported
 * to the node's tree first and to the button's own subscribers after it.
 */
#include "engine/ui/button.h"

#include "engine/ui/node.h"

namespace Engine::UI {

void Button::Click() {
  if (!IsInteractable()) return;
  GetNode().Tree().ButtonClicked(GetNode());
  onClick_.OnNext(Rx::Unit{});
}

bool Button::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Click || Selectable::HandlesPointer(type);
}

void Button::OnPointer(PointerEventType type, const PointerEventData& event) {
  if (type == PointerEventType::Click) {
    Click();
    return;
  }
  Selectable::OnPointer(type, event);
}

}  // namespace Engine::UI
