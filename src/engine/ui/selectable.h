// What buttons, toggles and sliders share: an interactable flag (combined with the groups
// above), a look per state (normal, highlighted under the pointer or chosen by the keyboard,
// pressed, disabled) shown by tinting a target graphic or by swapping its sprite, and the pointer
// tracking behind the state.
#pragma once

#include <optional>

#include "engine/core/color.h"
#include "engine/core/liveness.h"
#include "engine/ui/component.h"
#include "engine/ui/sprite.h"

namespace Engine::UI {

class Graphic;

class Selectable : public Component {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
  };
  // A state without its own sprite shows the normal one: the target image's own sprite.
  struct SpriteState {
    std::optional<Sprite> highlighted;
    std::optional<Sprite> pressed;
    std::optional<Sprite> disabled;
  };

  explicit Selectable(Node& node);

  bool Interactable() const { return interactable_; }
  void Interactable(bool value);
  // Its own flag, enabled and active, and every group above interactable.
  bool IsInteractable() const;

  Transition TransitionMode() const { return transition_; }
  void TransitionMode(Transition value);
  const ColorBlock& Colors() const { return colors_; }
  void Colors(const ColorBlock& value);
  const SpriteState& Sprites() const { return sprites_; }
  void Sprites(SpriteState value);
  // The node's own graphic until another one (or none) is chosen.
  Graphic* TargetGraphic() const;
  void TargetGraphic(Graphic* graphic);

  State CurrentState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }
  // Chosen by keyboard navigation: looks highlighted, as under the pointer.
  bool IsSelected() const { return selected_; }
  void Selected(bool value);

  void Update(double deltaTime) override;
  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, const PointerEventData& event) override;

 protected:
  // Shows the current state on the target graphic.
  void ApplyState();
  void OnEnabledChanged() override;

 private:
  void ApplySprite(State state);

  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState sprites_;
  CheckedPtr<Graphic> target_;
  bool targetChosen_ = false;
  std::optional<Sprite> normalSprite_;
  std::optional<Sprite> shownSprite_;
  bool normalCaptured_ = false;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace Engine::UI
