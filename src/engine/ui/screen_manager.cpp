/*
 * Keeps the open screens in a list, the newest last, with no two under one name. LoadScreen reads
 * the layout, builds the nodes, lists the screen and only then starts its controller. UnloadScreen
 * runs roughly the reverse, but hands the screen object to the node tree for later deletion, since
 * its controller may still be on the call stack.
 */
#include "engine/ui/screen_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/screen_controllers.h"

namespace Engine::UI {

ScreenManager::ScreenManager(Canvas& canvas, ITextureProvider& textures, FileReader readFile, FrameLoop* loop)
    : canvas_(canvas), textures_(textures), readFile_(std::move(readFile)), loop_(loop) {}

// Goes from the newest screen to the oldest by the ordinary unload, so the controllers still get
// OnUnload. The name is copied because the screen that holds it is given away.
ScreenManager::~ScreenManager() {
  while (!screens_.empty()) UnloadScreen(std::string(screens_.back()->Name()));
  canvas_.Flush();
}

bool ScreenManager::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The name becomes part of a path, so separators, colons and control characters are refused.
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and fail,
    // and with them UTF-8 names.
    return static_cast<unsigned char>(c) >= 0x20 && c != '/' && c != '\\' && c != ':' && c != 0x7F;
  });
}

std::unique_ptr<LayoutReader> ScreenManager::ReadLayout(const std::string& path) {
  auto layout = std::make_unique<LayoutReader>(path, textures_);
  const std::optional<std::string> text = readFile_ ? readFile_(path) : std::nullopt;
  if (!text) {
    // The reader is returned even so, which lets LoadScreen go on and open an empty screen.
    layout->Unreadable();
    return layout;
  }
  layout->Parse(*text);
  return layout;
}

Screen* ScreenManager::LoadScreen(std::string_view name, bool drivenByCaller) {
  if (!IsValidName(name)) {
    Log::Error("screen name \"" + std::string(name) + "\" cannot name a layout file; nothing loaded");
    return nullptr;
  }
  if (Screen* open = Find(name)) {
    Log::Warning("screen '" + std::string(name) + "' is already open");
    return open;
  }
  const std::string path = "layouts/" + std::string(name) + ".json";
  std::unique_ptr<LayoutReader> layout = ReadLayout(path);
  Node& root = canvas_.Root().CreateChild(std::string(name));
  // Anchors at opposite corners with no size delta make the root exactly as large as its parent.
  RectPlacement full;
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.sizeDelta = {0, 0};
  root.Transform().Placement(full);
  layout->Build(root);
  screens_.push_back(std::make_unique<Screen>(std::string(name), root, std::move(layout), *this));
  // The reference stays good if Start opens more screens: the list may move its pointers, but not
  // the Screen objects.
  Screen& screen = *screens_.back();
  screen.controller_ = ScreenControllers::Create(name);
  if (!screen.controller_ && !drivenByCaller) Log::Info("screen '" + std::string(name) + "' has no controller; it shows its layout only");
  // Told before Start, so screens that Start opens are reported after this one.
  Tell("load", name);
  if (screen.controller_) screen.controller_->Start(screen);
  return &screen;
}

bool ScreenManager::UnloadScreen(std::string_view name) {
  const auto it = std::find_if(screens_.begin(), screens_.end(), [name](const auto& s) { return s->Name() == name; });
  if (it == screens_.end()) {
    Log::Warning("screen '" + std::string(name) + "' is not open; nothing unloaded");
    return false;
  }
  // The screen leaves the list before OnUnload runs; a controller that unloads its own screen
  // again there gets a warning instead of endless recursion.
  std::unique_ptr<Screen> screen = std::move(*it);
  screens_.erase(it);
  // Copied because the screen is moved away before Tell, and `name` may point into it.
  const std::string screenName = screen->Name();
  if (screen->controller_) screen->controller_->OnUnload();
  screen->Root().Destroy();
  // The controller may be the one asking (a close button): it goes once nothing runs.
  canvas_.Root().Tree().Defer(std::shared_ptr<Screen>(std::move(screen)));
  Tell("unload", screenName);
  return true;
}

std::vector<std::string> ScreenManager::OpenScreens() const {
  std::vector<std::string> names;
  for (const auto& screen : screens_) names.push_back(screen->Name());
  return names;
}

Screen* ScreenManager::Find(std::string_view name) const {
  const auto it = std::find_if(screens_.begin(), screens_.end(), [name](const auto& s) { return s->Name() == name; });
  return it == screens_.end() ? nullptr : it->get();
}

void ScreenManager::Tell(std::string_view what, std::string_view name) const {
  if (listener_) listener_(what, name);
}

}  // namespace Engine::UI
