/*
 * Changes of state, from a click or from code, run through Set, which stores the value before it
 * updates the mark, the group and the listeners. A listener that asks therefore sees the new
 * state, and setting an equal value does nothing.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace Engine::UI {

Toggle::~Toggle() {
  if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}

void Toggle::Mark(Graphic* graphic) {
  mark_ = graphic != nullptr ? CheckedPtr<Graphic>(graphic, graphic->AliveToken()) : CheckedPtr<Graphic>();
  ShowMark();
}

void Toggle::Group(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group != nullptr ? CheckedPtr<ToggleGroup>(group, group->AliveToken()) : CheckedPtr<ToggleGroup>();
  if (group == nullptr) return;
  group->Register(*this);
  if (isOn_) group->NotifyToggleOn(*this);
}

bool Toggle::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Click || Selectable::HandlesPointer(type);
}

void Toggle::OnPointer(PointerEventType type, const PointerEventData& event) {
  if (type != PointerEventType::Click) {
    Selectable::OnPointer(type, event);
    return;
  }
  if (!IsInteractable()) return;
  ToggleGroup* group = group_.Get();
  // Only the click is refused; IsOn(false) from code can still leave the group with none on.
  if (isOn_ && group != nullptr && !group->AllowSwitchOff()) return;
  IsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  isOn_ = value;
  ShowMark();
  // The others go off and report it first, even when this change itself is silent.
  if (ToggleGroup* group = group_.Get(); group != nullptr && value) group->NotifyToggleOn(*this);
  if (notify) onValueChanged_.OnNext(value);
}

void Toggle::ShowMark() {
  if (Graphic* mark = mark_.Get()) mark->Enabled(isOn_);
}

}  // namespace Engine::UI
