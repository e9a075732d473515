// The auto player (--auto) on the screens around the game: it answers each dialog once it shows
// (OK, or Yes or No as given) and presses one title button (the game start, or the type given)
// on each title that opens, once the button takes clicks. The splash and the title movie play
// as they would for a player who waits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell_observer.h"

namespace Engine::UI {
class Canvas;
}

namespace App {

class ShellAutoPlayer final : public IShellObserver {
 public:
  // `titleButton` is a title button's type name; `answers` those taken at the successive Yes/No
  // dialogs (true: Yes), Yes after the last.
  ShellAutoPlayer(Engine::UI::Canvas& canvas, std::string titleButton, std::vector<bool> answers)
      : canvas_(canvas), titleButton_(std::move(titleButton)), answers_(std::move(answers)) {}

  // At the start of a frame in which no game screen is open.
  void Play();

  void ScreenOpened(std::string_view name) override;
  void DialogShown(std::string_view screen, std::string_view text, const std::vector<std::string>& buttons) override;
  void DialogAnswered(std::string_view screen, std::string_view text, std::string_view answer) override;

 private:
  struct Dialog {
    std::string screen;
    bool yesNo = false;
  };
  void AnswerDialog();
  void PressTitleButton();
  bool Click(const std::string& path);

  Engine::UI::Canvas& canvas_;
  std::string titleButton_;
  std::vector<bool> answers_;
  std::size_t nextAnswer_ = 0;
  std::optional<Dialog> dialog_;  // shown and not answered yet
  std::optional<bool> answer_;    // the answer chosen for it, kept until it is taken
  bool titlePressed_ = false;
};

}  // namespace App
