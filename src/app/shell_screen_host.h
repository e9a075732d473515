// The screen host of a game screen that the game manager opened: the moves it asks for go to the
// manager. Its own opening is known there already, and its unload once the manager has closed it
// (the title opened in its place) asks for nothing more. Screenshots and keeping the screen on
// go to the recorder.
#pragma once

#include <functional>
#include <string_view>

#include "game_screen/closing_screen_host.h"
#include "shell/game_manager.h"

namespace App {

class ShellScreenHost final : public ADV::Manager::IScreenHost {
 public:
  // `gameOpen` tells whether the game screen is still open with the manager.
  ShellScreenHost(GameManager& manager, ADV::Manager::IScreenHost& recorder, std::function<bool()> gameOpen)
      : manager_(manager), recorder_(recorder), gameOpen_(std::move(gameOpen)) {}

  void LoadScene(std::string_view name) override {
    if (name != ADV::Screens::ClosingScreenHost::kGameScreen) manager_.LoadScene(name);
  }
  void UnloadScene(std::string_view name) override {
    if (name != ADV::Screens::ClosingScreenHost::kGameScreen || gameOpen_()) manager_.UnloadScene(name);
  }
  void KeepScreenOn(bool on) override { recorder_.KeepScreenOn(on); }
  void TakeScreenShot(std::function<void(std::vector<std::uint8_t>)> done) override {
    recorder_.TakeScreenShot(std::move(done));
  }

 private:
  GameManager& manager_;
  ADV::Manager::IScreenHost& recorder_;
  std::function<bool()> gameOpen_;
};

}  // namespace App
