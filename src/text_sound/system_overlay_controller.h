// The full-screen overlay that fades the whole game screen to black and back: when the
// game screen starts and ends, when a save is loaded, when a scene is replayed. Its fades
// take half a second whatever the skip state.
#pragma once

#include "engine/rx/subscription.h"
#include "interpreter/game_screen_services.h"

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
  void FadeOutIn(Action next);
  float Alpha() const;

 private:
  Engine::UI::Node& node_;
  Engine::FrameLoop& loop_;
  Engine::UI::CanvasGroup* group_ = nullptr;
  Engine::Rx::Subscription fade_;
};

}  // namespace ADV::Manager
