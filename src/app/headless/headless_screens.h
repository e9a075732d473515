// The screens around the game screen in a headless run: loads and unloads are recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessScreens : public ADV::Manager::IScreenHost {
 public:
  using Listener = std::function<void(const std::string& what, const std::string& name)>;
  // The drawn frame as a PNG; empty when the run draws nothing.
  using Picture = std::function<std::vector<std::uint8_t>()>;
  explicit HeadlessScreens(Listener listener) : listener_(std::move(listener)) {}

  void UsePicture(Picture picture) { picture_ = std::move(picture); }

  void LoadScene(std::string_view name) override { listener_("load", std::string(name)); }
  void UnloadScene(std::string_view name) override { listener_("unload", std::string(name)); }
  void KeepScreenOn(bool on) override { keepScreenOn_ = on; }
  void TakeScreenShot(std::function<void(std::vector<std::uint8_t>)> done) override {
    if (done) done(picture_ ? picture_() : std::vector<std::uint8_t>{});
  }

  bool ScreenKeptOn() const { return keepScreenOn_; }

 private:
  Listener listener_;
  Picture picture_;
  bool keepScreenOn_ = false;
};

}  // namespace App
