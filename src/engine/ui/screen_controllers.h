// The registry that binds screen names to their controllers: game code registers a factory per
// screen at start-up (ScreenControllers::Register("Title", ...)), the screen manager asks it for a
// controller whenever it loads that screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/screen_controller.h"

namespace Engine::UI {

class ScreenControllers {
 public:
  using Factory = std::function<std::unique_ptr<ScreenController>()>;

  // Replaces an earlier registration of the name.
  static void Register(std::string name, Factory factory);
  static void Unregister(std::string_view name);
  static bool IsRegistered(std::string_view name);
  // Null when nothing is registered under the name.
  static std::unique_ptr<ScreenController> Create(std::string_view name);
};

}  // namespace Engine::UI
