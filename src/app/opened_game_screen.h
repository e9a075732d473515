// The game screen as the game manager holds it: closing it tells the run, which takes the game
// screen down once the frame that closed it is over (the interpreter may be the one asking).
#pragma once

#include <functional>
#include <utility>

#include "shell/opened_screen.h"

namespace App {

class OpenedGameScreen final : public IOpenedScreen {
 public:
  explicit OpenedGameScreen(std::function<void()> close) : close_(std::move(close)) {}
  void Close() override {
    if (close_) std::exchange(close_, nullptr)();
  }

 private:
  std::function<void()> close_;
};

}  // namespace App
