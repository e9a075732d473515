// The controller of a screen opened with --screen when the program registers none for it: it
// reports what the player does with the screen's buttons, toggles and sliders, so that a layout
// can be tried out (and tested) before its real controller is written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/rx/rx.h"
#include "engine/ui/screen_controller.h"

namespace Engine::UI {
class Node;
}

namespace App {

class LayoutPreviewController : public Engine::UI::ScreenController {
 public:
  // Told the control's kind ("click", "toggle", "slider"), its node path and its new value.
  using Listener = std::function<void(const std::string& what, const std::string& node, double value)>;
  explicit LayoutPreviewController(Listener listener) : listener_(std::move(listener)) {}
  ~LayoutPreviewController() override;

  void Start(Engine::UI::Screen& screen) override;
  void OnUnload() override;

 private:
  void Watch(Engine::UI::Node& node, const std::string& path);

  Listener listener_;
  std::vector<Engine::Rx::Subscription> subscriptions_;
};

}  // namespace App
