/*
 * Keeps the layout reader for the screen's lifetime, since templates are built from it on demand;
 * config_ is filled from layout_, which must stay declared before it.
 */
#include "engine/ui/screen.h"

namespace Engine::UI {

Screen::Screen(std::string name, Node& root, std::unique_ptr<LayoutReader> layout, ScreenManager& manager)
    : name_(std::move(name)), root_(root), layout_(std::move(layout)), config_(layout_->Config()), manager_(manager) {}

Screen::~Screen() = default;

Node* Screen::Instantiate(std::string_view templateName, Node& parent) {
  return layout_->Instantiate(templateName, parent, root_);
}

}  // namespace Engine::UI
