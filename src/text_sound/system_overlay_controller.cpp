/*
 * Fades a full-screen node by running one tween at a time over the alpha of its canvas group.
 * FadeIn and FadeOut go through Fade, and a fade's natural end and its early end meet in
 * CompleteFade, which sets the end alpha and runs the stored continuation. The members fading_,
 * target_ and pending_ describe the fade under way, so that a newer request can close it first.
 */
#include "text_sound/system_overlay_controller.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/node.h"
#include "tween/transition.h"

namespace ADV::Manager {

SystemOverlayController::SystemOverlayController(Engine::UI::Node& node, Engine::FrameLoop& loop)
    : node_(node), loop_(loop), group_(node.GetComponent<Engine::UI::CanvasGroup>()), host_(loop_) {
  if (group_ == nullptr) {
    Engine::Log::Warning("overlay '" + node.Path() + "' has no CanvasGroup; one was added");
    group_ = &node.AddComponent<Engine::UI::CanvasGroup>();
  }
}

SystemOverlayController::~SystemOverlayController() {
  // Going away with the screen: nobody is left to hear the end of a fade.
  pending_ = nullptr;
  // Cancelled before the host goes: destroying the host ends a running tween, and that would reach
  // CompleteFade.
  fade_.Dispose();
  host_.Destroy();
}

void SystemOverlayController::ShowBlack() {
  FinishRunningFade();
  node_.SetActive(true);
  SetAlpha(1);
}

void SystemOverlayController::FadeOut(Action next) { Fade(0, 1, std::move(next)); }

void SystemOverlayController::FadeIn(Action next) { Fade(1, 0, std::move(next)); }

void SystemOverlayController::FadeOutIn(Action next) {
  // If `next` starts a fade of its own, the FadeIn after it finishes that fade at once.
  FadeOut([this, next = std::move(next)] {
    if (next) next();
    FadeIn(nullptr);
  });
}

float SystemOverlayController::Alpha() const { return group_->Alpha(); }

void SystemOverlayController::FinishRunningFade() {
  // A continuation may start another fade; that one is finished too.
  while (fading_) {
    // Cancelling a tween applies nothing, so CompleteFade has to set the end state itself.
    fade_.Dispose();
    CompleteFade();
  }
}

void SystemOverlayController::Fade(float from, float to, Action next) {
  FinishRunningFade();
  node_.SetActive(true);
  SetAlpha(from);
  fading_ = true;
  target_ = to;
  pending_ = std::move(next);
  // For a fade in, from 1 to 0, a progress of 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
  fade_ = Transition::Tween(host_, kFadeSeconds, Transition::EaseType::SIGMOID)
              .Subscribe([this, from, to](const float& v) { SetAlpha(from + (to - from) * v); },
                         [this] { CompleteFade(); });
}

void SystemOverlayController::CompleteFade() {
  if (!fading_) return;
  // Cleared before the continuation runs, as that may start a new fade, which must not find this
  // one still running.
  fading_ = false;
  SetAlpha(target_);
  if (target_ == 0) node_.SetActive(false);
  // Emptied before the call, so a fade started inside it can store its own continuation.
  Action next = std::exchange(pending_, nullptr);
  if (next) next();
}

void SystemOverlayController::SetAlpha(float alpha) { group_->Alpha(alpha); }

}  // namespace ADV::Manager
