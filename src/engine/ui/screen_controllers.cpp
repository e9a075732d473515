/*
 * Keeps one map from screen name to factory for the whole program; Create looks up the name and
 * runs its factory anew on each call.
 */
#include "engine/ui/screen_controllers.h"

#include <map>

namespace Engine::UI {

namespace {

// A local static is built on first use, so registering works even while other globals are still
// being initialised.
std::map<std::string, ScreenControllers::Factory, std::less<>>& Registry() {
  static std::map<std::string, ScreenControllers::Factory, std::less<>> registry;
  return registry;
}

}  // namespace

void ScreenControllers::Register(std::string name, Factory factory) {
  Registry().insert_or_assign(std::move(name), std::move(factory));
}

void ScreenControllers::Unregister(std::string_view name) {
  if (const auto it = Registry().find(name); it != Registry().end()) Registry().erase(it);
}

bool ScreenControllers::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::unique_ptr<ScreenController> ScreenControllers::Create(std::string_view name) {
  const auto it = Registry().find(name);
  // An empty factory counts as none, because calling an empty std::function throws.
  if (it == Registry().end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace Engine::UI
