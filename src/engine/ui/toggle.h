// An on/off control: a click flips it, its mark graphic shows while it is on, and listeners hear
// each change. In a toggle group, turning one on turns the others off, and the one that is on
// stays on when clicked unless the group allows switching off.
#pragma once

#include "engine/core/liveness.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable {
 public:
  explicit Toggle(Node& node) : Selectable(node) {}
  ~Toggle() override;

  bool IsOn() const { return isOn_; }
  void IsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  // The mark: enabled exactly while the toggle is on.
  Graphic* Mark() const { return mark_.Get(); }
  void Mark(Graphic* graphic);
  ToggleGroup* Group() const { return group_.Get(); }
  void Group(ToggleGroup* group);

  Rx::Observable<bool> OnValueChanged() const { return onValueChanged_.AsObservable(); }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, const PointerEventData& event) override;

 private:
  void Set(bool value, bool notify);
  void ShowMark();

  bool isOn_ = false;
  CheckedPtr<Graphic> mark_;
  CheckedPtr<ToggleGroup> group_;
  Rx::Subject<bool> onValueChanged_;
};

}  // namespace Engine::UI
