// Screens stacked on the canvas: loading one reads layouts/NAME.json through the file callback,
// builds it on top of the open screens and starts the controller registered under its name;
// unloading takes it off again. A screen whose file is missing or broken still opens, empty (the
// errors are logged), so the game goes on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "engine/ui/texture_provider.h"

namespace Engine::UI {

class ScreenManager {
 public:
  // The file's text, or none when it cannot be read; `path` is relative to the game folder.
  using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
  // Told "load" or "unload" with the screen's name (for traces).
  using Listener = std::function<void(std::string_view what, std::string_view name)>;

  // The canvas, the textures and the loop (may be null) must outlive the manager.
  ScreenManager(Canvas& canvas, ITextureProvider& textures, FileReader readFile, FrameLoop* loop = nullptr);
  ~ScreenManager();
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // The screen on top of the others; the one already open under that name if there is one. Null
  // (logged) only for a name that cannot be a file name.
  // `drivenByCaller`: the caller works the screen itself (the game screen), so the lack of a
  // registered controller is expected and not reported.
  Screen* LoadScreen(std::string_view name, bool drivenByCaller = false);
  // False when no screen of that name is open.
  bool UnloadScreen(std::string_view name);
  // Open screens by name, the first loaded first.
  std::vector<std::string> OpenScreens() const;
  Screen* Find(std::string_view name) const;

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  Canvas& GetCanvas() const { return canvas_; }
  ITextureProvider& Textures() const { return textures_; }
  FrameLoop* Loop() const { return loop_; }

  static bool IsValidName(std::string_view name);

 private:
  std::unique_ptr<LayoutReader> ReadLayout(const std::string& path);
  void Tell(std::string_view what, std::string_view name) const;

  Canvas& canvas_;
  ITextureProvider& textures_;
  FileReader readFile_;
  FrameLoop* loop_;
  Listener listener_;
  std::vector<std::unique_ptr<Screen>> screens_;
};

}  // namespace Engine::UI
