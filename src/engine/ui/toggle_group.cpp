/*
 * Holds checked pointers to the member toggles and asks each for its state on every query, so
 * there is no separate record of the active one to keep in step. Toggles that have died are
 * skipped when reading and dropped at the next Register or Unregister.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace Engine::UI {

void ToggleGroup::Register(Toggle& toggle) {
  std::erase_if(toggles_, [](const CheckedPtr<Toggle>& member) { return !member; });
  for (const CheckedPtr<Toggle>& member : toggles_) {
    if (member.Get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle, toggle.AliveToken());
}

void ToggleGroup::Unregister(const Toggle& toggle) {
  std::erase_if(toggles_, [&toggle](const CheckedPtr<Toggle>& member) { return !member || member.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle) {
  // A copy: a member's listener may change the group.
  const std::vector<CheckedPtr<Toggle>> members = toggles_;
  for (const CheckedPtr<Toggle>& member : members) {
    Toggle* other = member.Get();
    // Toggle::Set notifies the group only for true, so switching a member off here does not itself
    // start another round.
    if (other != nullptr && other != &toggle && other->IsOn()) other->IsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const CheckedPtr<Toggle>& member) {
    return member && member->IsOn();
  });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> active;
  for (const CheckedPtr<Toggle>& member : toggles_) {
    if (member && member->IsOn()) active.push_back(member.Get());
  }
  return active;
}

}  // namespace Engine::UI
