/*
 * Shows the speaker's name on a plate that appears at once and fades out. SetName decides from the
 * name and the active state whether to call Show or Hide, and hiding_ marks a fade under way,
 * during which the node is still active. The Immediate pair does without the fade and the skip
 * state.
 */
#include "text_sound/name_controller.h"

#include <cassert>

#include "engine/ui/canvas_group.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "tween/transition.h"
#include "tween/tween_host.h"

namespace ADV::Manager {

namespace {

constexpr float kHideSeconds = 0.2f;

}  // namespace

NameController::NameController(Engine::UI::Node& node, Engine::UI::Text& uiText, MessageContext context)
    : node_(node), uiText_(uiText), context_(std::move(context)) {
  assert(context_.loop != nullptr);
  host_ = std::make_unique<ADV::Stage::TweenHost>(*context_.loop);
  group_ = node_.GetComponent<Engine::UI::CanvasGroup>();
  if (group_ == nullptr) group_ = &node_.AddComponent<Engine::UI::CanvasGroup>();
  group_->Alpha(alpha_);
}

NameController::~NameController() {
  // Cancelled, so that its completion (which switches the plate off) never runs.
  hideEvent_.Dispose();
  host_->Destroy();
}

void NameController::Alpha(float value) {
  alpha_ = value;
  group_->Alpha(value);
}

bool NameController::IsActive() const { return node_.ActiveSelf(); }

const std::string& NameController::Name() const { return uiText_.Value(); }

void NameController::SetName(const std::string& name) {
  if (IsActive() && name.empty()) {
    // The old name stays in the text while the plate fades, and a fade already running is not
    // started over.
    if (!hiding_) Hide();
    return;
  }
  uiText_.Value(name);
  // A plate still fading out counts as gone: the new name shows it again.
  if ((!IsActive() || hiding_) && !name.empty()) Show();
}

void NameController::Show() {
  // In silent fast-forward the name is stored but the plate is not switched on.
  if (context_.skip() == 0) return;
  hiding_ = false;
  hideEvent_.Dispose();
  node_.SetActive(true);
  Alpha(1);
}

void NameController::Hide() {
  hideEvent_.Dispose();
  hiding_ = true;
  // While skipping or in silent fast-forward the fade has no length.
  const float duration = context_.skip() < 0 ? kHideSeconds : 0.0f;
  hideEvent_ = Transition::Tween(*host_, duration, Transition::EaseType::SIGMOID)
                   .Subscribe([this](float value) { Alpha(1 - value); },
                              [this] {
                                hiding_ = false;
                                node_.SetActive(false);
                              });
}

void NameController::ShowImmediate() {
  hiding_ = false;
  hideEvent_.Dispose();
  node_.SetActive(true);
  Alpha(1);
}

void NameController::HideImmediate() {
  hiding_ = false;
  hideEvent_.Dispose();
  // Unlike Hide, this empties the text as well.
  uiText_.Value("");
  Alpha(0);
  node_.SetActive(false);
}

}  // namespace ADV::Manager
