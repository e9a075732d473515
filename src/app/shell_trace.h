// What the screens around the game tell, written into the run's trace (docs/headless.md):
// screens loaded and unloaded, dialogs shown and answered, title buttons that acted. Each is
// passed on to `next` (the auto player) once written.
#pragma once

#include "game_screen/game_trace.h"
#include "shell/shell_observer.h"

namespace App {

class ShellTrace final : public IShellObserver {
 public:
  ShellTrace(ADV::Screens::IGameTrace& trace, IShellObserver* next) : trace_(trace), next_(next) {}

  void ScreenOpened(std::string_view name) override;
  void ScreenClosed(std::string_view name) override;
  void DialogShown(std::string_view screen, std::string_view text, const std::vector<std::string>& buttons) override;
  void DialogAnswered(std::string_view screen, std::string_view text, std::string_view answer) override;
  void ButtonPressed(std::string_view screen, std::string_view button) override;

 private:
  ADV::Screens::IGameTrace& trace_;
  IShellObserver* next_;
};

}  // namespace App
