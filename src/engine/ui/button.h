// A control that reports a click: a press and a release on it while it is interactable. A press
// that turns into a drag (a scroll view taking over) is no click.
#pragma once

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class Button final : public Selectable {
 public:
  explicit Button(Node& node) : Selectable(node) {}

  Rx::Observable<Rx::Unit> OnClick() const { return onClick_.AsObservable(); }
  // What a click does, also for code that clicks on the player's behalf; ignored when not
  // interactable.
  void Click();

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, const PointerEventData& event) override;

 private:
  Rx::Subject<Rx::Unit> onClick_;
};

}  // namespace Engine::UI
