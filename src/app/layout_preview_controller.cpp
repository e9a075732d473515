/*
 * Walks a screen's node tree once when started, subscribes to the buttons, toggles and sliders it
 * meets, and passes their events to one listener as a kind, a node path and a number. The
 * callbacks capture `this`, so their subscriptions are kept in one list, which unloading or
 * destruction disposes of.
 */
#include "app/layout_preview_controller.h"

#include "engine/ui/button.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace App {

// A second OnUnload finds an empty list and does nothing.
LayoutPreviewController::~LayoutPreviewController() { OnUnload(); }

void LayoutPreviewController::Start(Engine::UI::Screen& screen) { Watch(screen.Root(), ""); }

void LayoutPreviewController::OnUnload() {
  for (Engine::Rx::Subscription& subscription : subscriptions_) subscription.Dispose();
  subscriptions_.clear();
}

void LayoutPreviewController::Watch(Engine::UI::Node& node, const std::string& path) {
  if (auto* button = node.GetComponent<Engine::UI::Button>()) {
    subscriptions_.push_back(button->OnClick().Subscribe(
        [this, path](const Engine::Rx::Unit&) { listener_("click", path, 0); }));
  }
  if (auto* toggle = node.GetComponent<Engine::UI::Toggle>()) {
    subscriptions_.push_back(toggle->OnValueChanged().Subscribe(
        [this, path](const bool& on) { listener_("toggle", path, on ? 1 : 0); }));
  }
  if (auto* slider = node.GetComponent<Engine::UI::Slider>()) {
    subscriptions_.push_back(slider->OnValueChanged().Subscribe(
        [this, path](const float& value) { listener_("slider", path, value); }));
  }
  for (int i = 0; i < node.ChildCount(); ++i) {
    Engine::UI::Node& child = *node.GetChild(i);
    // The root's name is left out: a child `menu` has the path `menu`, its child `ok` has
    // `menu/ok`.
    Watch(child, path.empty() ? child.Name() : path + "/" + child.Name());
  }
}

}  // namespace App
