// One open screen: its node tree (a stage-sized child of the canvas root), the configuration
// from its layout file, its templates, and its controller. Controllers find their nodes and
// components here by path relative to the screen's root.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/layout_reader.h"
#include "engine/ui/node.h"
#include "engine/ui/screen_config.h"
#include "engine/ui/screen_controller.h"

namespace Engine::UI {

class ScreenManager;

class Screen {
 public:
  Screen(std::string name, Node& root, std::unique_ptr<LayoutReader> layout, ScreenManager& manager);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  const std::string& Name() const { return name_; }
  // The layout file, as the writer knows it ("layouts/ADV.json"), for the log.
  const std::string& File() const { return layout_->File(); }
  Node& Root() const { return root_; }
  const ScreenConfig& Config() const { return config_; }
  ScreenManager& Manager() const { return manager_; }

  // Relative to the screen's root; "" is the root itself.
  Node* Find(std::string_view path) const { return root_.Find(path); }
  // The component of that type on the node at the path, if both are there.
  template <class T>
  T* Find(std::string_view path) const {
    Node* node = Find(path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
  }
  // A new child of `parent` built from the layout's template of that name; null when there is none.
  Node* Instantiate(std::string_view templateName, Node& parent);

  ScreenController* Controller() const { return controller_.get(); }
  // Everything the layout file got wrong, each naming the file and the node.
  const std::vector<std::string>& Errors() const { return layout_->Errors(); }

 private:
  friend class ScreenManager;

  std::string name_;
  Node& root_;
  std::unique_ptr<LayoutReader> layout_;
  ScreenConfig config_;
  ScreenManager& manager_;
  std::unique_ptr<ScreenController> controller_;
};

}  // namespace Engine::UI
