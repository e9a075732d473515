// Keeps at most one toggle of a set on (radio buttons); with switching off allowed, none may be.
// Toggles join and leave it themselves.
#pragma once

#include <vector>

#include "engine/core/liveness.h"
#include "engine/ui/component.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup final : public Component {
 public:
  explicit ToggleGroup(Node& node) : Component(node) {}

  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void AllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  void Register(Toggle& toggle);
  void Unregister(const Toggle& toggle);
  // Turns the other members off (they report it).
  void NotifyToggleOn(const Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;

 private:
  std::vector<CheckedPtr<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace Engine::UI
