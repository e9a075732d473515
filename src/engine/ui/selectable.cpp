/*
 * Keeps the flags behind a control's look (interactable, selected, pointer inside, pointer down)
 * and paints the resulting state on a target graphic. Setters, pointer events and Update all end
 * in ApplyState, which asks CurrentState for the state and then tints the graphic or hands over to
 * ApplySprite. The state is worked out afresh each time rather than stored, so flags may change in
 * any order.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"

namespace Engine::UI {

Selectable::Selectable(Node& node) : Component(node) {}

Graphic* Selectable::TargetGraphic() const {
  // The separate flag tells a target deliberately set to null from one that was never chosen.
  if (targetChosen_) return target_.Get();
  // Until one is chosen, the node's own graphic, whenever it was added.
  return GetNode().GetComponent<Graphic>();
}

void Selectable::Interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetNode());
}

void Selectable::TransitionMode(Transition value) {
  if (transition_ == value) return;
  // The look of the old mode goes before the new one takes over.
  if (Graphic* graphic = TargetGraphic(); graphic != nullptr && transition_ == Transition::ColorTint) {
    graphic->Tint({});
  }
  if (transition_ == Transition::SpriteSwap) ApplySprite(State::Normal);
  transition_ = value;
  ApplyState();
}

void Selectable::Colors(const ColorBlock& value) {
  colors_ = value;
  ApplyState();
}

void Selectable::Sprites(SpriteState value) {
  sprites_ = std::move(value);
  ApplyState();
}

void Selectable::TargetGraphic(Graphic* graphic) {
  if (Graphic* old = TargetGraphic(); old != nullptr && old != graphic && transition_ == Transition::ColorTint) {
    old->Tint({});
  }
  target_ = graphic != nullptr ? CheckedPtr<Graphic>(graphic, graphic->AliveToken()) : CheckedPtr<Graphic>();
  targetChosen_ = true;
  // Forgets the sprites of the former target, so that ApplySprite takes the new image's own sprite
  // as the normal look even if it equals the one last shown.
  normalCaptured_ = false;
  shownSprite_.reset();
  ApplyState();
}

// The order sets the priority. A press that slides off the control stops looking pressed, but
// pointerDown_ lasts until Up, so sliding back shows it pressed again.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_ || selected_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Selected(bool value) {
  if (selected_ == value) return;
  selected_ = value;
  ApplyState();
}

// A group above can change without a call to this object, so the state is checked anew on each
// update.
void Selectable::Update(double /*deltaTime*/) { ApplyState(); }

bool Selectable::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Down || type == PointerEventType::Up || type == PointerEventType::Enter ||
         type == PointerEventType::Exit;
}

void Selectable::OnPointer(PointerEventType type, const PointerEventData& /*event*/) {
  switch (type) {
    case PointerEventType::Enter: pointerInside_ = true; break;
    case PointerEventType::Exit: pointerInside_ = false; break;
    // A press that begins while the control is not interactable is not counted, even if it becomes
    // interactable before the release.
    case PointerEventType::Down: pointerDown_ = IsInteractable(); break;
    case PointerEventType::Up: pointerDown_ = false; break;
    default: break;
  }
  ApplyState();
}

void Selectable::OnEnabledChanged() {
  if (!Enabled()) {
    // Without this, a control disabled in mid-press would look pressed or highlighted when enabled
    // again.
    pointerDown_ = false;
    pointerInside_ = false;
  }
  ApplyState();
}

void Selectable::ApplyState() {
  Graphic* graphic = TargetGraphic();
  if (graphic == nullptr) return;
  const State state = CurrentState();
  if (transition_ == Transition::ColorTint) {
    // Must follow the order of the State enum, whose value is the index: Pressed is 2 and picks
    // the third colour.
    const Color colors[] = {colors_.normal, colors_.highlighted, colors_.pressed, colors_.disabled};
    graphic->Tint(colors[static_cast<int>(state)]);
  } else if (transition_ == Transition::SpriteSwap) {
    ApplySprite(state);
  }
}

void Selectable::ApplySprite(State state) {
  auto* image = dynamic_cast<Image*>(TargetGraphic());
  if (image == nullptr) return;
  // A sprite that someone else put on the image since the last swap is the new normal look.
  if (!normalCaptured_ || image->Sprite() != shownSprite_) normalSprite_ = image->Sprite();
  normalCaptured_ = true;
  // Falls back to the normal sprite when the state has none of its own.
  const std::optional<Sprite>* chosen = &normalSprite_;
  if (state == State::Highlighted && sprites_.highlighted) chosen = &sprites_.highlighted;
  if (state == State::Pressed && sprites_.pressed) chosen = &sprites_.pressed;
  if (state == State::Disabled && sprites_.disabled) chosen = &sprites_.disabled;
  // Remembered so that the next call can tell its own swap from a change made elsewhere. If B is
  // shown for the highlight and other code sets C, C differs from B and becomes the normal sprite,
  // seen once the highlight ends.
  shownSprite_ = *chosen;
  image->Sprite(*chosen);
}

}  // namespace Engine::UI
