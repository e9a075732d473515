// The full-screen overlay that fades the whole game screen to black and back: when the
// game screen starts and ends, when a save is loaded, when a scene is replayed. Its fades
// take half a second whatever the skip state.
#pragma once

#include "engine/rx/subscription.h"
#include "interpreter/game_screen_services.h"
#include "tween/tween_host.h"

namespace Engine {
class FrameLoop;
}
namespace Engine::UI {
class CanvasGroup;
class Node;
}  // namespace Engine::UI

namespace ADV::Manager {

class SystemOverlayController final : public ISystemOverlay {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  // `node` is the overlay; its CanvasGroup is the faded alpha.
  SystemOverlayController(Engine::UI::Node& node, Engine::FrameLoop& loop);
  ~SystemOverlayController() override;

  void ShowBlack() override;
  void FadeIn(Action next) override;
  void FadeOut(Action next) override;
  // Out to black; at black `next` runs, then the overlay fades in again on its own.
  void FadeOutIn(Action next);
  float Alpha() const;
  bool IsFading() const { return fading_; }

 private:
  // A new fade, or black at once, first ends the one running: its end state is set and its
  // continuation runs, so whoever waits on it is not left waiting for ever.
  void FinishRunningFade();
  void Fade(float from, float to, Action next);
  void CompleteFade();
  void SetAlpha(float alpha);

  Engine::UI::Node& node_;
  Engine::FrameLoop& loop_;
  Engine::UI::CanvasGroup* group_ = nullptr;
  ADV::Stage::TweenHost host_;
  Engine::Rx::Subscription fade_;
  bool fading_ = false;
  float target_ = 0;
  Action pending_;
};

}  // namespace ADV::Manager
