// The game screen as the game manager holds it: closing it tells the run, which takes the game
// screen down once the frame that closed it is over (the interpreter may be the one asking).
#pragma once

#include <functional>
#include <utility>

#include "engine/ui/i_screen_input.h"
#include "shell/opened_screen.h"

namespace App {

class OpenedGameScreen final : public IOpenedScreen {
 public:
  // `input`: the game screen's own, which the shell's input hands on what its navigation leaves.
  OpenedGameScreen(Engine::UI::IScreenInput& input, std::function<void()> close)
      : input_(input), close_(std::move(close)) {}
  void Close() override {
    if (close_) std::exchange(close_, nullptr)();
  }
  Engine::UI::IScreenInput* Input() override { return &input_; }

 private:
  Engine::UI::IScreenInput& input_;
  std::function<void()> close_;
};

}  // namespace App
