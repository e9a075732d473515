/*
 * Turns pointer events on one choice button into calls to its manager, and paints the normal or
 * the selected look. Entering goes through the manager's Select, which calls selectSelf on each
 * button, so that the look moves from one to another; leaving clears this button alone. A release
 * reaches the manager's Answer only while isSelect_ holds. The event handlers capture this object,
 * so their subscriptions must end before it does, and destroying the object also destroys its
 * node.
 */
#include "text_sound/choose_controller.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "text_sound/choose_manager.h"

namespace ADV::Manager {

namespace {

// Depth first in child order: a child's own Text comes before those below it, and a Text on `node`
// itself is not considered.
Engine::UI::Text* FirstTextBelow(Engine::UI::Node& node) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    Engine::UI::Node& child = *node.GetChild(i);
    if (auto* text = child.GetComponent<Engine::UI::Text>()) return text;
    if (auto* text = FirstTextBelow(child)) return text;
  }
  return nullptr;
}

// A "Label" node without a Text does not end the search; the first Text below the button is taken
// then, and the result may still be null.
Engine::UI::Text* FindLabel(Engine::UI::Node& node) {
  if (Engine::UI::Node* label = node.Find("Label")) {
    if (auto* text = label->GetComponent<Engine::UI::Text>()) return text;
  }
  return FirstTextBelow(node);
}

}  // namespace

ChooseController::ChooseController(ChooseManager& parent, Engine::UI::Node& node, int chooseNum, Look look)
    : uiText_(FindLabel(node)),
      nonSelectedImage_(std::move(look.nonSelectedImage)),
      selectedImage_(std::move(look.selectedImage)),
      nonSelectedColor_(look.nonSelectedColor),
      selectedColor_(look.selectedColor),
      parent_(&parent),
      chooseNum_(chooseNum),
      image_(node.GetComponent<Engine::UI::Image>()),
      node_(&node, node.AliveToken()) {
  if (uiText_ == nullptr) Engine::Log::Warning("choice button '" + node.Path() + "' has no label text");
  // The template's own picture is the normal look unless the configuration names another.
  if (!nonSelectedImage_ && image_ != nullptr) nonSelectedImage_ = image_->Sprite();
  // Must follow the step above: with no picture configured, both looks share the template's sprite
  // and differ only in label colour.
  if (!selectedImage_) selectedImage_ = nonSelectedImage_;
  Subscribe(node);
  selectSelf(false);
}

ChooseController::~ChooseController() {
  // The handlers hold `this`, so they are cut off before the node goes.
  for (Engine::Rx::Subscription& subscription : subscriptions_) subscription.Dispose();
  // The screen may have taken the node away already; the checked pointer is null then.
  if (Engine::UI::Node* node = node_.Get()) node->Destroy();
}

void ChooseController::Subscribe(Engine::UI::Node& node) {
  auto* trigger = node.GetComponent<Engine::UI::EventTrigger>();
  if (trigger == nullptr) {
    // Without one the button could never be answered and the script would stand for ever.
    Engine::Log::Warning("choice button '" + node.Path() + "' has no EventTrigger; one was added");
    trigger = &node.AddComponent<Engine::UI::EventTrigger>();
  }
  using Type = Engine::UI::PointerEventType;
  const auto on = [&](Type type, void (ChooseController::*handler)()) {
    subscriptions_.push_back(trigger->On(type).Subscribe([this, handler](const auto&) { (this->*handler)(); }));
  };
  on(Type::Enter, &ChooseController::OnMouseEnter);
  on(Type::Exit, &ChooseController::OnMouseExit);
  // Listening to the press makes this button the one that hears the release.
  on(Type::Down, &ChooseController::OnMouseDown);
  on(Type::Up, &ChooseController::OnMouseUp);
}

void ChooseController::SetText(const std::string& chooseText) {
  text_ = chooseText;
  if (uiText_ != nullptr) uiText_->Value(chooseText);
}

const std::string& ChooseController::Text() const { return text_; }

// The flag changes even when there is no image or label to repaint, because OnMouseUp depends on
// it and not on the picture.
void ChooseController::selectSelf(bool sel) {
  isSelect_ = sel;
  const std::optional<Engine::UI::Sprite>& sprite = sel ? selectedImage_ : nonSelectedImage_;
  if (image_ != nullptr && sprite) image_->Sprite(*sprite);
  if (uiText_ != nullptr) uiText_->Color(sel ? selectedColor_ : nonSelectedColor_);
}

void ChooseController::OnMouseEnter() { parent_->Select(chooseNum_); }

void ChooseController::OnMouseExit() { selectSelf(false); }

void ChooseController::OnMouseDown() {}

// A release after the pointer has left does nothing, since OnMouseExit cleared the flag.
// ChooseManager::Choose comes through here too, after selecting the button.
void ChooseController::OnMouseUp() {
  if (!isSelect_) return;
  // The manager may destroy this button while it answers: nothing here runs after the call.
  parent_->Answer(chooseNum_);
}

}  // namespace ADV::Manager
